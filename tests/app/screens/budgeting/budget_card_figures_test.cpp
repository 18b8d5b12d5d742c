/*
 * Checks BudgetCardFigures::of against a table of limits, category totals and month counts. It
 * also checks the bar colour at the boundaries between success, warning and danger, and the
 * caption that budgetsCaption gives for each history key and month count.
 */
#include "app/screens/budgeting/budget_card_figures.h"

#include <gtest/gtest.h>

#include "app/config/app_theme.h"

namespace vandrelle {
namespace {

// Example: for the category Groceries, the budget's id is "b-Groceries".
Budget budgetOf(const std::string& category, double limit) {
  return Budget({.id = "b-" + category, .category = category, .monthlyLimit = limit});
}

// One case: the inputs (limit, totals by category, month count), then the expected amount line,
// used and left texts, over flag and bar fraction.
struct CardCase {
  const char* label;
  double limit;
  CategoryTotals spending;
  int monthCount;
  const char* amountLine;
  const char* usedText;
  const char* leftText;
  bool over;
  double progress;
};

TEST(BudgetCardFigures, ComparesTheCategorysSpendingWithTheLimit) {
  // Worked cases: 450 of 400 caps the used text at 100%, leaves €0 and sets over. Spending under
  // "groceries" in lower case counts nothing, so category names match by exact case. A limit of 0
  // with €25 spent shows 0% used and is over. With 600 over six months, the average is 100, which
  // is 25% of 400. With 10.5 of 99.5, the texts round to €11 of €100, 11% used (10.55%) and €89
  // left, while the bar keeps the exact 10.5/99.5.
  const CardCase cases[] = {
      {"under", 400, {{"Groceries", 320.0}}, 1, "€320 of €400", "80% used", "€80 left", false, 0.8},
      {"at the limit", 400, {{"Groceries", 400.0}}, 1, "€400 of €400", "100% used", "€0 left", false, 1},
      {"over", 400, {{"Groceries", 450.0}}, 1, "€450 of €400", "100% used", "€0 left", true, 1},
      {"no spending", 400, CategoryTotals::object(), 1, "€0 of €400", "0% used", "€400 left", false, 0},
      {"another category", 400, {{"groceries", 90.0}, {"Travel", 50.0}}, 1, "€0 of €400", "0% used", "€400 left",
       false, 0},
      {"limit 0 with spending", 0, {{"Groceries", 25.0}}, 1, "€25 of €0", "0% used", "€0 left", true, 0},
      {"six months", 400, {{"Groceries", 600.0}}, 6, "Avg €100 of €400", "25% used", "€300 left", false, 0.25},
      {"a year", 400, {{"Groceries", 1200.0}}, 12, "Avg €100 of €400", "25% used", "€300 left", false, 0.25},
      {"halves", 99.5, {{"Groceries", 10.5}}, 1, "€11 of €100", "11% used", "€89 left", false, 10.5 / 99.5},
  };
  for (const auto& c : cases) {
    const auto figures = BudgetCardFigures::of(budgetOf("Groceries", c.limit), c.spending, c.monthCount, "€");
    EXPECT_EQ(c.amountLine, figures.amountLine) << c.label;
    EXPECT_EQ(c.usedText, figures.usedText) << c.label;
    EXPECT_EQ(c.leftText, figures.leftText) << c.label;
    EXPECT_EQ(c.over, figures.progress.over) << c.label;
    EXPECT_DOUBLE_EQ(c.progress, figures.progress.progress) << c.label;
  }
}

TEST(BudgetCardFigures, TheBarTurnsOrangeAboveFourFifthsAndRedWhenOver) {
  const auto& colors = AppTheme::of(AppTheme::lightTheme());
  // 320 of 400 is exactly 0.8 and stays the success colour. 320.4 (0.801) is just above four
  // fifths and turns to the warning colour, which holds up to 400. 401 is over the limit and turns
  // to danger. Any spending against a limit of 0 is danger.
  const struct {
    double spent;
    double limit;
    Color colour;
  } cases[] = {{320, 400, colors.success},
               {320.4, 400, BudgetProgress::kWarningColour},
               {400, 400, BudgetProgress::kWarningColour},
               {401, 400, colors.danger},
               {5, 0, colors.danger}};
  for (const auto& c : cases) {
    const auto figures = BudgetCardFigures::of(budgetOf("Groceries", c.limit), {{"Groceries", c.spent}}, 1, "€");
    EXPECT_EQ(c.colour, figures.progress.barColour(colors)) << c.spent << " of " << c.limit;
  }
}

// A month key with one month reads as history, and so does "overall" while it spans a single
// month. With a month count above one, the same key reads as an average. No key at all is the
// current month.
TEST(BudgetCardFigures, CaptionFollowsTheKeyAndTheMonths) {
  EXPECT_EQ("Current Month", budgetsCaption(std::nullopt, 1));
  EXPECT_EQ("History: 2025-11", budgetsCaption("2025-11", 1));
  EXPECT_EQ("History: overall", budgetsCaption("overall", 1));
  EXPECT_EQ("Average (last_6m)", budgetsCaption("last_6m", 6));
  EXPECT_EQ("Average (overall)", budgetsCaption("overall", 84));
}

}  // namespace
}  // namespace vandrelle
