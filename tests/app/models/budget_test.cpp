/*
 * Tests Budget's defaults, copyWith, and the conversions between BudgetPeriod values and their
 * names. Budgets are built from a designated-initializer argument, so any field left out takes its
 * default; the first test pins those defaults down.
 */
#include "app/models/budget.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

TEST(Budget, WithoutAlertsHasTheThreeDefaultLevels) {
  // No alerts are given, so the budget supplies the levels 75, 90 and 100, each enabled.
  const Budget budget({.id = "b1", .category = "Groceries", .monthlyLimit = 400});
  ASSERT_EQ(3u, budget.alerts().size());
  const double thresholds[] = {75, 90, 100};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(thresholds[i], budget.alerts()[i].threshold);
    EXPECT_TRUE(budget.alerts()[i].enabled);
  }
  EXPECT_EQ("EUR", budget.currency());
  EXPECT_EQ(BudgetPeriod::monthly, budget.period());
  EXPECT_EQ(0, budget.rolloverAmount());
  EXPECT_FALSE(budget.isEnvelopeBudget());
}

TEST(Budget, CopyWithChangesOnlyTheLimit) {
  const Budget original({.id = "b1",
                         .category = "Travel",
                         .monthlyLimit = 100,
                         .currency = "CHF",
                         .period = BudgetPeriod::quarterly,
                         .rolloverAmount = 12,
                         .alerts = std::vector<BudgetAlert>{{50, false}},
                         .isEnvelopeBudget = true});
  // An empty change set leaves the limit at 100.
  EXPECT_EQ(100, original.copyWith({}).monthlyLimit());
  // Only monthlyLimit is changed; every other field, including the single disabled alert at 50,
  // must carry over from the original.
  const auto copy = original.copyWith({.monthlyLimit = 250});
  EXPECT_EQ(250, copy.monthlyLimit());
  EXPECT_EQ("b1", copy.id());
  EXPECT_EQ("Travel", copy.category());
  EXPECT_EQ("CHF", copy.currency());
  EXPECT_EQ(BudgetPeriod::quarterly, copy.period());
  EXPECT_EQ(12, copy.rolloverAmount());
  ASSERT_EQ(1u, copy.alerts().size());
  EXPECT_EQ(50, copy.alerts()[0].threshold);
  EXPECT_FALSE(copy.alerts()[0].enabled);
  EXPECT_TRUE(copy.isEnvelopeBudget());
}

TEST(BudgetPeriod, NamesRoundTripAndUnknownReadsMonthly) {
  for (const auto period :
       {BudgetPeriod::weekly, BudgetPeriod::monthly, BudgetPeriod::quarterly, BudgetPeriod::yearly}) {
    // Each period converted to its name and back must give the same value.
    EXPECT_EQ(period, budgetPeriodFromName(budgetPeriodName(period))) << budgetPeriodName(period);
  }
  EXPECT_EQ("quarterly", budgetPeriodName(BudgetPeriod::quarterly));
  // Names match case-sensitively: "Weekly" is unknown and, like the empty string, reads as
  // monthly.
  EXPECT_EQ(BudgetPeriod::monthly, budgetPeriodFromName("Weekly"));
  EXPECT_EQ(BudgetPeriod::monthly, budgetPeriodFromName(""));
}

}  // namespace
}  // namespace vandrelle
