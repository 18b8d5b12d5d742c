/*
 * Tests the scoped setter by nesting two instances over each before-and-inside pairing, by reading
 * local hours under two zones, and by checking that refused names throw.
 */
#include "tests/support/scoped_environment_variable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace vandrelle::testkit {
namespace {

constexpr char kName[] = "VANDRELLE_SCOPED_VARIABLE_TEST";

std::optional<std::string> current() {
  const char* value = std::getenv(kName);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

struct ScopeCase {
  std::optional<std::string> before;
  std::optional<std::string> inside;
};

// Covers an absent and a present value before, each paired with a set value and a removal inside;
// the empty case checks that empty stays distinct from absent.
const ScopeCase kScopeCases[] = {
    {std::nullopt, "new"},
    {std::nullopt, std::nullopt},
    {"old", "new"},
    {"old", std::nullopt},
    {"old", ""},
};

TEST(ScopedEnvironmentVariable, HoldsTheValueForItsScopeThenRestoresThePreviousValueOrAbsence) {
  for (const auto& c : kScopeCases) {
    const std::string label = c.before.value_or("(absent)") + " -> " + c.inside.value_or("(absent)");
    ScopedEnvironmentVariable outer(kName, c.before);
    {
      ScopedEnvironmentVariable inner(kName, c.inside);
      EXPECT_EQ(c.inside, current()) << label;
    }
    EXPECT_EQ(c.before, current()) << label;
  }
  // After every outer scope ends, the variable must be absent again, as it was before the test.
  EXPECT_EQ(std::nullopt, current());
}

TEST(ScopedEnvironmentVariable, TimeZoneTakesEffectAtOnce) {
  std::time_t midnight = 0;
  std::tm local{};
  {
    ScopedEnvironmentVariable zone("TZ", "Asia/Tokyo");
    localtime_r(&midnight, &local);
    // Second 0 of the epoch is 09:00 in Tokyo (UTC+9), so an hour of 9 shows that the zone change
    // counted at once.
    EXPECT_EQ(9, local.tm_hour);
  }
  ScopedEnvironmentVariable zone("TZ", "UTC");
  localtime_r(&midnight, &local);
  EXPECT_EQ(0, local.tm_hour);
}

TEST(ScopedEnvironmentVariable, RefusesANameTheEnvironmentCannotHold) {
  EXPECT_THROW(ScopedEnvironmentVariable("A=B", "x"), std::invalid_argument);
  EXPECT_THROW(ScopedEnvironmentVariable("", "x"), std::invalid_argument);
}

}  // namespace
}  // namespace vandrelle::testkit
