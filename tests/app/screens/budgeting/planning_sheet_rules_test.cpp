/*
 * Tests the rules behind the planning sheets that need no widgets. These are goal colours taken
 * from the name, lenient money parsing, and which categories a budget offers. They also cover
 * which account types a goal or the transaction tab accepts, the dropdown position of a linked
 * account, and building a goal configuration from field text.
 */
#include "app/screens/budgeting/planning_sheet_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"

namespace vandrelle::planning_sheet_rules {
namespace {

std::vector<std::string> idsOf(const std::vector<Account>& accounts) {
  std::vector<std::string> ids;
  for (const auto& account : accounts) ids.push_back(account.id());
  return ids;
}

Account typed(const std::string& id, const std::string& type) {
  return Account({.id = id, .name = id, .type = type, .currency = "EUR"});
}

// Colour depends on length in characters. "Café" has four characters but five bytes in UTF-8, yet
// it matches the four-mod-five "Emergency Fund". The results repeat every five characters, so the
// empty name, "House" and "Ten chars!" share one colour.
TEST(PlanningSheetRules, GoalColourCountsCharactersNotBytes) {
  const struct {
    const char* name;
    std::int64_t colour;
  } cases[] = {{"Car", 0xFF8B5A2B},        {"Emergency Fund", 0xFF7B1FA2}, {"House", 0xFF4A7C59},
               {"Ten chars!", 0xFF4A7C59}, {"", 0xFF4A7C59},              {"É", 0xFF1E88E5},
               {"Café", 0xFF7B1FA2},       {"日本", 0xFFE86F3A}};
  for (const auto& c : cases) EXPECT_EQ(c.colour, goalColor(c.name)) << c.name;
}

// A comma decimal is not accepted and gives zero. Surrounding spaces are ignored, and a minus sign
// is kept.
TEST(PlanningSheetRules, MoneyThatIsNotANumberIsZero) {
  EXPECT_EQ(0, moneyAmount("abc"));
  EXPECT_EQ(0, moneyAmount(""));
  EXPECT_EQ(0, moneyAmount("12,5"));
  EXPECT_EQ(400, moneyAmount(" 400 "));
  EXPECT_EQ(-3.5, moneyAmount("-3.5"));
}

// The offered list is checked against the default categories by count only. Income, investment and
// transfers are left out of that count.
TEST(PlanningSheetRules, BudgetCategoriesLeaveOutIncomeAndTransfers) {
  const auto offered = budgetCategories(Category::checkingCategories());
  ASSERT_FALSE(offered.empty());
  for (const auto& category : offered) {
    EXPECT_FALSE(category.isIncome()) << category.name();
    EXPECT_NE("transfers", category.id());
  }
  std::size_t expenses = 0;
  for (const auto& category : Category::defaultCategories())
    if (!category.isIncome() && !category.isInvestment() && category.id() != "transfers") ++expenses;
  EXPECT_EQ(expenses, offered.size());
}

TEST(PlanningSheetRules, AccountChoicesByType) {
  const std::vector<Account> accounts = {typed("c", "checking"), typed("b", "broker"),   typed("a", "Asset"),
                                         typed("l", "liability"), typed("i", "INVESTMENT"), typed("e", "equity"),
                                         typed("s", "savings"),  typed("k", "Broker")};
  // goalAccounts drops asset, liability and investment in any letter case and keeps unknown types
  // such as broker and equity. transactionTabAccounts drops only broker, in either case. Both keep
  // the input order.
  EXPECT_EQ((std::vector<std::string>{"c", "b", "e", "s", "k"}), idsOf(goalAccounts(accounts)));
  EXPECT_EQ((std::vector<std::string>{"c", "a", "l", "i", "e", "s"}), idsOf(transactionTabAccounts(accounts)));
}

TEST(PlanningSheetRules, LinkPositionCountsNoneFirstAndShowsNoneForAnAccountNotOffered) {
  const std::vector<Account> offered = {typed("c", "checking"), typed("s", "savings")};
  // Position 0 is None. An id that is not offered also maps to 0, and so does any id when nothing
  // is offered.
  EXPECT_EQ(0u, linkPosition(offered, std::nullopt));
  EXPECT_EQ(1u, linkPosition(offered, "c"));
  EXPECT_EQ(2u, linkPosition(offered, "s"));
  EXPECT_EQ(0u, linkPosition(offered, "deleted"));
  EXPECT_EQ(0u, linkPosition({}, "c"));
}

TEST(PlanningSheetRules, LinkedGoalConfigReadsTheAmountOrLeavesItOut) {
  const LocalDateTime last = localDateTime(2026, 11, 2, 9, 30);
  const struct {
    const char* text;
    std::optional<double> amount;
  } cases[] = {{"50", 50.0}, {" 12.5 ", 12.5}, {"", std::nullopt}, {"abc", std::nullopt}, {"1,5", std::nullopt}};
  for (const auto& c : cases) {
    const GoalConfig config = linkedGoalConfig("acc", c.text, "weekly", last);
    EXPECT_EQ("acc", config.linkedAccountId.value_or("")) << c.text;
    EXPECT_EQ(c.amount, config.autoSaveAmount) << c.text;
    EXPECT_EQ("weekly", config.autoSaveFrequency.value_or("")) << c.text;
    EXPECT_EQ(last, config.lastAutoSaveDate) << c.text;
  }
  // Leaving out the frequency leaves it out of the configuration.
  EXPECT_FALSE(linkedGoalConfig("acc", "5", std::nullopt, last).autoSaveFrequency);
}

}  // namespace
}  // namespace vandrelle::planning_sheet_rules
