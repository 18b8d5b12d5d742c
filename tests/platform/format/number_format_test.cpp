/*
 * Checks formatWholeAmount and roundHalfAwayFromZero. formatWholeAmount rounds to a whole number
 * with ties away from zero and puts a comma between each group of three digits.
 * roundHalfAwayFromZero never returns a negative zero.
 */
#include "platform/format/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/format/rounding.h"

namespace vandrelle {
namespace {

struct WholeAmountCase {
  double value;
  const char* expected;
};

// -0.4 must print as 0 rather than -0.
const WholeAmountCase kWholeAmountCases[] = {
    {0, "0"},
    {999, "999"},
    {1000, "1,000"},
    {1234567, "1,234,567"},
    {-1234567, "-1,234,567"},
    {2.5, "3"},
    {-2.5, "-3"},
    {1234.49, "1,234"},
    {1234.5, "1,235"},
    {-0.4, "0"},
    {1e12, "1,000,000,000,000"},
};

TEST(FormatWholeAmount, GroupsThousandsAndRoundsHalfAwayFromZero) {
  for (const auto& c : kWholeAmountCases) EXPECT_EQ(c.expected, formatWholeAmount(c.value)) << c.value;
}

TEST(FormatWholeAmount, RefusesValuesThatAreNotFinite) {
  EXPECT_THROW(formatWholeAmount(std::numeric_limits<double>::quiet_NaN()), std::domain_error);
  EXPECT_THROW(formatWholeAmount(std::numeric_limits<double>::infinity()), std::domain_error);
}

TEST(RoundHalfAwayFromZero, NeverGivesNegativeZero) {
  // signbit is needed because -0.0 == 0.0, so EXPECT_EQ alone would let a negative zero pass.
  EXPECT_FALSE(std::signbit(roundHalfAwayFromZero(-0.2)));
  EXPECT_EQ(-1.0, roundHalfAwayFromZero(-0.5));
  EXPECT_EQ(1.0, roundHalfAwayFromZero(0.5));
}

}  // namespace
}  // namespace vandrelle
