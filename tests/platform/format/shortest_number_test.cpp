/*
 * Checks formatShortest, which writes a finite double with the fewest digits that read back as the
 * same value. It always adds a point or an exponent, so the text is never a bare integer. One test
 * compares with fixed texts. Another reads each text back with std::from_chars and compares value
 * and sign. A third checks that NaN and both infinities throw domain_error.
 */
#include "platform/format/shortest_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace vandrelle {
namespace {

struct ShortestCase {
  double value;
  const char* text;
};

// These cases fix where the exponent form starts: 1e20 and 0.000001 are written out in full, while
// 1e21 and 9.99e-7 take an exponent.
const ShortestCase kShortestCases[] = {
    {100.0, "100.0"},
    {10.0, "10.0"},
    {187.4, "187.4"},
    {0.0, "0.0"},
    {-0.0, "-0.0"},
    {12.5, "12.5"},
    {0.1, "0.1"},
    {-3.0, "-3.0"},
    {1e21, "1e+21"},
    {1.5e-7, "1.5e-7"},
    {1e20, "100000000000000000000.0"},
    {123456789012345680000.0, "123456789012345680000.0"},
    {0.000001, "0.000001"},
    {0.0000012345, "0.0000012345"},
    {9.99e-7, "9.99e-7"},
    {-2.5e22, "-2.5e+22"},
    {1234.5678, "1234.5678"},
    {0.30000000000000004, "0.30000000000000004"},
    {5e-324, "5e-324"},
    {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
};

TEST(FormatShortest, WritesTheShortestTextWithPointZeroOrExponent) {
  for (const auto& c : kShortestCases) EXPECT_EQ(c.text, formatShortest(c.value)) << c.text;
}

TEST(FormatShortest, TextReadsBackAsTheSameNumber) {
  for (const auto& c : kShortestCases) {
    const std::string text = formatShortest(c.value);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(c.value, back) << text;
    // Value equality cannot tell -0.0 from 0.0, so the sign is compared on its own.
    EXPECT_EQ(std::signbit(c.value), std::signbit(back)) << text;
  }
}

TEST(FormatShortest, RefusesNumbersThatAreNotFinite) {
  for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(formatShortest(value), std::domain_error) << value;
  }
}

}  // namespace
}  // namespace vandrelle
