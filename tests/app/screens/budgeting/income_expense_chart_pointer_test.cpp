/*
 * Moves the real pointer over the income and expense chart on a shown budgeting page and checks
 * which tooltip appears. One month holds income 4000 and expenses 1000.4, which become the last
 * pair of bars, 22 and 23.
 */
#include "app/screens/budgeting/income_expense_chart.h"

#include "app/screens/budgeting/overview_tab.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class IncomeExpenseChartPointerTest : public BudgetingTest {};

TEST_F(IncomeExpenseChartPointerTest, HoveringABarShowsItsTooltipAndLeavingHidesIt) {
  world_.seedAccount(ScreenWorld::account("a"));
  world_.seedTransactions({ScreenWorld::transaction("in", "a", 4000, true, "Salary"),
                           ScreenWorld::transaction("out", "a", 1000.4, false, "Groceries")});
  // A page 800 wide keeps the chart out of compact width.
  auto& page = showPage(800);
  ASSERT_NE(nullptr, page.overview());
  auto& chart = page.overview()->chart();
  // Waits until the figures reach the painter; 1000.4 is shown as the whole €1000.
  ASSERT_TRUE(pumpUntil([&] { return chart.painter().tooltipText(23) == "Expenses\n€1000"; }));
  ASSERT_TRUE(waitUntilOnScreen(chart));
  movePointerTo(chart, barMiddle(chart, 23), 150);
  ASSERT_TRUE(pumpUntil([&] { return chart.shownTooltip() == "Expenses\n€1000"; }));
  movePointerTo(chart, barMiddle(chart, 22), 150);
  ASSERT_TRUE(pumpUntil([&] { return chart.shownTooltip() == "Income\n€4000"; }));
  // Moving to the page's corner, outside the chart, must clear the tooltip.
  movePointerTo(page, 5, 5);
  ASSERT_TRUE(pumpUntil([&] { return !chart.shownTooltip(); }));
}

}  // namespace
}  // namespace vandrelle::testkit
