#include "app/screens/budgeting/planning_sheet_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

TEST(PlanningSheetRules, GoalColourCountsCharactersNotBytes) {
  const struct {
    const char* name;
    std::int64_t colour;
  } cases[] = {{"Car", 0xFF8B5A2B},        {"Emergency Fund", 0xFF7B1FA2}, {"House", 0xFF4A7C59},
               {"Ten chars!", 0xFF4A7C59}, {"", 0xFF4A7C59},              {"É", 0xFF1E88E5},
               {"Café", 0xFF7B1FA2},       {"日本", 0xFFE86F3A}};
  for (const auto& c : cases) EXPECT_EQ(c.colour, goalColor(c.name)) << c.name;
}

TEST(PlanningSheetRules, MoneyThatIsNotANumberIsZero) {
  EXPECT_EQ(0, moneyAmount("abc"));
  EXPECT_EQ(0, moneyAmount(""));
  EXPECT_EQ(0, moneyAmount("12,5"));
  EXPECT_EQ(400, moneyAmount(" 400 "));
  EXPECT_EQ(-3.5, moneyAmount("-3.5"));
}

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
  EXPECT_EQ((std::vector<std::string>{"c", "b", "e", "s", "k"}), idsOf(goalAccounts(accounts)));
  EXPECT_EQ((std::vector<std::string>{"c", "a", "l", "i", "e", "s"}), idsOf(transactionTabAccounts(accounts)));
}

}  // namespace
}  // namespace vandrelle::planning_sheet_rules
