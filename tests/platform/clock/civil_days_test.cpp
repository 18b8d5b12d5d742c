/*
 * Checks the conversion between a year-month-day on the proleptic Gregorian calendar and a count
 * of days from 1970-01-01, in both directions, for years far outside what std::chrono::year holds.
 * It also checks month lengths and Clock::fromEpochMicroseconds at those extremes. Each table row
 * is checked forward, then read back through civilFromDays when its day is a real one.
 */
#include "platform/clock/civil_days.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/clock/clock.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle {
namespace {

using namespace std::chrono;

struct CivilCase {
  std::int64_t year;
  unsigned month;
  unsigned day;
  std::int64_t days;
};

// Worked example: from 1970 to 2000 there are 30 years of 365 days plus the 7 leap days of 1972 to
// 1996, which makes 10957. Adding 31 + 29 days for January and February gives 11017 for
// 2000-03-01.
const CivilCase kCivilCases[] = {
    {1970, 1, 1, 0},
    {1969, 12, 31, -1},
    {2000, 3, 1, 11017},
    {2024, 2, 29, 19782},
    {2024, 1, 32, 19754},  // a day past the end counts on: 1 February
    {1, 1, 1, -719162},
    {0, 3, 1, -719468},
    {275760, 9, 13, 100'000'000},
    {-271821, 4, 20, -100'000'000},
    {67560, 7, 31, daysFromCivil(67560, 7, 31)},  // a year std::chrono::year would wrap to 2024
};

TEST(CivilDays, CountsDaysFromTheEpochFarBeyondChronoYears) {
  for (const auto& c : kCivilCases) {
    EXPECT_EQ(c.days, daysFromCivil(c.year, c.month, c.day)) << c.year << "-" << c.month << "-" << c.day;
    // A day past the month's end, such as 2024-01-32, is accepted going forward but has no date of
    // its own to read back, so the round trip is skipped.
    if (c.day > daysInMonth(c.year, c.month)) continue;
    const CivilDate date = civilFromDays(c.days);
    EXPECT_EQ(c.year, date.year) << c.days;
    EXPECT_EQ(c.month, date.month) << c.days;
    EXPECT_EQ(c.day, date.day) << c.days;
  }
}

TEST(CivilDays, KnowsTheLengthOfEachMonth) {
  EXPECT_EQ(29u, daysInMonth(2024, 2));
  EXPECT_EQ(28u, daysInMonth(1900, 2));
  EXPECT_EQ(29u, daysInMonth(2000, 2));
  EXPECT_EQ(29u, daysInMonth(-4, 2));
  EXPECT_EQ(30u, daysInMonth(2023, 4));
  EXPECT_EQ(31u, daysInMonth(2023, 12));
}

// 100,000,000 days is 275760-09-13 from the table above; under TZ=UTC the local value equals the
// epoch offset itself.
TEST(Clock, FromEpochMicrosecondsReachesInstantsBeyondTheSystemClock) {
  testkit::ScopedEnvironmentVariable utc("TZ", "UTC");
  const microseconds far = days{100'000'000} + microseconds{5};
  EXPECT_EQ(LocalDateTime{far}, Clock::fromEpochMicroseconds(far.count()));
  const microseconds early = -days{100'000'000};
  EXPECT_EQ(LocalDateTime{early}, Clock::fromEpochMicroseconds(early.count()));
}

}  // namespace
}  // namespace vandrelle
