/*
 * Checks the home screen's pure text helpers: budget amounts, goal amounts, account balances and
 * the icon chosen for an account type. Each case pairs inputs with the exact string or code point
 * expected. A change in rounding, grouping or symbol lookup therefore shows up as one failing
 * case.
 */
#include "app/screens/home/home_texts.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

TEST(HomeTexts, BudgetAmountsHaveNoDecimalsAndNoGrouping) {
  const struct {
    double spent;
    double limit;
    const char* text;
  } kCases[] = {{120, 400, "€120 / €400"}, {0, 400, "€0 / €400"}, {120.5, 399.4, "€121 / €399"},
                {12345, 20000, "€12345 / €20000"}, {-20, 0, "€-20 / €0"}};
  // Amounts round to the nearest whole: 120.5 becomes €121 and 399.4 becomes €399. A negative
  // spend keeps its sign after the symbol.
  for (const auto& c : kCases) EXPECT_EQ(c.text, budgetAmountsText("€", c.spent, c.limit)) << c.text;
}

TEST(HomeTexts, GoalAmountsAreGroupedWholeNumbersAroundTheirSeparator) {
  EXPECT_EQ("€1,250 of €5,000", goalAmountsText("€", 1250, 5000, " of "));
  EXPECT_EQ("€1,250 / €5,000", goalAmountsText("€", 1250, 5000, " / "));
  EXPECT_EQ("$6,000 of $5,000", goalAmountsText("$", 6000, 5000, " of "));
  // Both amounts round before grouping: 999999.5 gives €1,000,000 and 1.5 gives €2.
  EXPECT_EQ("€1,000,000 / €2", goalAmountsText("€", 999999.5, 1.5, " / "));
}

TEST(HomeTexts, BalanceHasItsOwnSymbolAndExactlyTwoDecimalsWithoutGrouping) {
  const struct {
    double balance;
    const char* currency;
    const char* text;
  } kCases[] = {{-12.5, "USD", "$-12.50"}, {2.999, "USD", "$3.00"}, {12345678.9, "USD", "$12345678.90"},
                {0, "EUR", "€0.00"},      {7, "XYZ", "XYZ7.00"}};
  // The currency code picks the symbol: USD gives $ and EUR gives €. An unknown code such as XYZ
  // is written out as the prefix. 2.999 rounds up to 3.00.
  for (const auto& c : kCases)
    EXPECT_EQ(c.text, accountBalanceText(Account({.id = "a", .balance = c.balance, .currency = c.currency})))
        << c.text;
}

TEST(HomeTexts, TypeIconsFollowTheExactTypeText) {
  const struct {
    const char* type;
    std::uint32_t icon;
  } kCases[] = {{"checking", 0xE850},       {"savings", 0xE2EB}, {"broker", 0xE8E5},   {"equity", 0xF030},
                {"line_of_credit", 0xE870}, {"Checking", 0xE84F}, {"investment", 0xE84F}, {"", 0xE84F}};
  // Matching is on the exact text: "Checking" with a capital, an unknown type and the empty string
  // all fall back to the same icon.
  for (const auto& c : kCases) EXPECT_EQ(c.icon, accountTypeIcon(c.type)) << c.type;
}

}  // namespace
}  // namespace vandrelle
