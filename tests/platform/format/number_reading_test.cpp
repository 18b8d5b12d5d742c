/*
 * Checks readNumber, which turns decimal text with surrounding whitespace into a double. It
 * returns an empty optional for anything else: comma separators, words for NaN or infinity, values
 * too large for a double, hex, stray or doubled signs, inner spaces and a lone point, sign or
 * exponent.
 */
#include "platform/format/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace vandrelle {
namespace {

struct ReadCase {
  const char* text;
  std::optional<double> expected;
};

const ReadCase kReadCases[] = {
    {" 12.5 ", 12.5},
    {"-5", -5},
    {"+3", 3},
    {"1e3", 1000},
    {"2.5E-2", 0.025},
    {".5", 0.5},
    {"7.", 7},
    {"0", 0},
    {"\t42\n", 42},
    {"\xC2\xA0" "8", 8},  // a no-break space before
    {"12,50", std::nullopt},
    {"1,000", std::nullopt},
    {"abc", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"nan", std::nullopt},
    {"-nan", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"1e999", std::nullopt},
    {"-1e999", std::nullopt},
    {"0x10", std::nullopt},
    {"+-5", std::nullopt},
    {"--5", std::nullopt},
    {"5-", std::nullopt},
    {"1 000", std::nullopt},
    {"12.5.1", std::nullopt},
    {"e3", std::nullopt},
    {".", std::nullopt},
    {"+", std::nullopt},
};

TEST(ReadNumber, ReadsPlainDecimalTextAndRefusesEverythingElse) {
  // EXPECT_EQ on optionals also compares presence, so a case that should be refused fails if any
  // value comes back.
  for (const auto& c : kReadCases) EXPECT_EQ(c.expected, readNumber(c.text)) << '"' << c.text << '"';
}

TEST(ReadNumber, KeepsTheSignOfNegativeZero) {
  const auto zero = readNumber("-0");
  ASSERT_TRUE(zero.has_value());
  // Only signbit can show the sign here, because -0.0 compares equal to 0.0.
  EXPECT_TRUE(std::signbit(*zero));
}

}  // namespace
}  // namespace vandrelle
