/*
 * Checks the text helpers that charts use to show shares, amounts and legend figures. Shares and
 * amounts round half away from zero and never show a negative zero. A total of zero or less shows
 * 0%. Infinite figures show as ∞, NaN shows as 0, and none of these inputs throws.
 */
#include "app/widgets/charts/chart_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vandrelle {
namespace {

TEST(ChartTexts, ShareText) {
  struct Case {
    double amount;
    double total;
    const char* expected;
  };
  const Case cases[] = {
      {1250, 2976, "42%"}, {1726, 2976, "58%"}, {1, 8, "13%"},  // 12.5 rounds away from zero
      {3, 8, "38%"},       {5, 5, "100%"},      {0, 5, "0%"},
      {7, 0, "0%"},        {7, -3, "0%"},       {-1, 200, "-1%"},  // -0.5 away from zero
      {-1, 1000, "0%"},                                            // never "-0%"
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, shareText(c.amount, c.total)) << c.amount << " of " << c.total;
}

TEST(ChartTexts, AmountTextHasNoDecimalsAndNoGrouping) {
  struct Case {
    double amount;
    const char* expected;
  };
  // -0.4 rounds to zero and shows as €0 without a sign; 1e15 is printed in full, with no exponent.
  const Case cases[] = {{1250, "€1250"}, {1234567.5, "€1234568"}, {0.4, "€0"}, {-0.4, "€0"},
                        {-40.5, "€-41"}, {2.5, "€3"},             {1e15, "€1000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, amountText("€", c.amount)) << c.amount;
}

// Sums of typed or pulled figures can overflow (units × price of 1e200
// each): the texts still read, and never throw while a chart paints.
TEST(ChartTexts, FiguresPastTheDoublesReadAsInfiniteAndNotANumberAsZero) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const struct {
    double amount;
    const char* expected;
  } amounts[] = {{kInfinity, "€∞"}, {-kInfinity, "€-∞"}, {nan, "€0"}, {1e17, "€100000000000000000"}};
  for (const auto& c : amounts) EXPECT_EQ(c.expected, amountText("€", c.amount)) << c.amount;
  const struct {
    double amount, total;
    const char* expected;
  } shares[] = {{kInfinity, kInfinity, "0%"}, {5, kInfinity, "0%"}, {nan, 10, "0%"}, {1e300, 1e300, "100%"},
                {kInfinity, 10, "0%"}};
  for (const auto& c : shares) EXPECT_EQ(c.expected, shareText(c.amount, c.total)) << c.amount << " of " << c.total;
  // Unlike amountText, groupedWholeText puts a comma between thousands.
  EXPECT_EQ("1,250", groupedWholeText(1250));
  EXPECT_EQ("-∞", groupedWholeText(-kInfinity));
  EXPECT_EQ("0", groupedWholeText(nan));
}

TEST(ChartTexts, LegendFiguresHaveTwoSpacesAfterThePercentSign) {
  EXPECT_EQ("42%  (€1250)", legendFiguresText(1250, 2976, "€"));
  // A zero total still gives the share as 0%, and the currency symbol is placed in front of the
  // amount as it is given.
  EXPECT_EQ("0%  (CHF12)", legendFiguresText(12, 0, "CHF"));
}

}  // namespace
}  // namespace vandrelle
