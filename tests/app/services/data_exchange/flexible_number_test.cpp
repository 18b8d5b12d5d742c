/*
 * Checks parseFlexibleNumber against a table of amount texts, each paired with the double it must
 * yield, and reports the text of any case that fails.
 */
#include "app/services/data_exchange/flexible_number.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

struct NumberCase {
  const char* text;
  double value;
};

// The cases fix the reading rules. Parentheses and a leading minus, ASCII or U+2212, make the
// amount negative, while a minus after digits is dropped. Letters, spaces and currency marks are
// skipped, so "1e5" reads 15 and "1-2" reads 12. Text with no digits, or with too many digits for
// a finite double, reads 0.
const NumberCase kNumberCases[] = {
    {"1.234,56", 1234.56},
    {"1,234.56", 1234.56},
    {"12,50", 12.5},
    {"1,234", 1234},
    {"1.234.567", 1234.567},
    {"1,234,56", 0},  // 1.234.56 is no number
    {"(1,234.50)", -1234.5},
    {"\xE2\x82\xAC -45", -45},  // € -45
    {"12-", 12},                // only a leading minus counts
    {"", 0},
    {"abc", 0},
    {"\xE2\x88\x92" "45", -45},  // U+2212 MINUS SIGN
    {"\xE2\x88\x92" "1.234,50 \xE2\x82\xAC", -1234.5},
    {"  42  ", 42},
    {"-0,5", -0.5},
    {"1.5", 1.5},
    {"12,", 12},
    {",5", 0.5},
    {".", 0},
    {"-", 0},
    {"()", 0},
    {"(-3)", -3},
    {"1-2", 12},
    {"EUR 1 234,56", 1234.56},
    {"+7", 7},
    {"1e5", 15},
    {"1" "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
     0},  // beyond double: nothing finite to read
};

TEST(FlexibleNumber, ReadsAmountsAsBanksWriteThem) {
  // Each failure streams its input text, so the failing case is named.
  for (const auto& c : kNumberCases) EXPECT_DOUBLE_EQ(c.value, parseFlexibleNumber(c.text)) << c.text;
}

}  // namespace
}  // namespace vandrelle
