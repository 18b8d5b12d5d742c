/*
 * Drives the New Budget sheet opened from the budgeting page: which categories it offers, refusing
 * a limit not above zero, creating a budget from the keyboard alone through the X server, and the
 * fields of the stored budget. open() shows the page, selects tab 1, presses add and returns the
 * top panel named "new_budget". Each test then reads the stored budgets back through the fixture.
 */
#include "app/screens/budgeting/new_budget_sheet.h"

#include <algorithm>

#include "app/providers/category_provider.h"
#include "app/providers/exchange_rate_provider.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class NewBudgetSheetTest : public BudgetingTest {
 protected:
  NewBudgetPanel& open() {
    auto& page = showPage();
    selectTab(page, 1);
    EXPECT_TRUE(pressAdd(page));
    return topPanel<NewBudgetPanel>("new_budget");
  }
};

bool contains(const std::vector<std::string>& names, const std::string& name) {
  // A linear search over the offered names.
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(NewBudgetSheetTest, OffersExpenseCategoriesAndHiddenDefaultsButNoIncomeOrTransfers) {
  // "groceries" is removed from the provider before the sheet opens, yet "Groceries" is still
  // offered below.
  categoriesProvider.notifierIn(world_.container()).removeCategory("groceries");
  auto& panel = open();
  EXPECT_EQ("New Budget", WidgetFinder::labelText(*world_.modalHost().topContent(), "sheet_title"));
  EXPECT_EQ("Category", WidgetFinder::labelText(panel, "budget_category_label"));
  EXPECT_EQ("Monthly Limit", WidgetFinder::labelText(panel, "budget_limit_label"));
  const auto names = entries(panel, "budget_category");
  EXPECT_TRUE(contains(names, "Groceries"));
  EXPECT_TRUE(contains(names, "Housing and Utilities"));
  for (const char* absent : {"Transfers", "Salary", "Dividends", "Gifts Received"})
    EXPECT_FALSE(contains(names, absent)) << absent;
  // The list starts with "Housing and Utilities", which is also the category a budget gets when
  // none is chosen.
  EXPECT_EQ("Housing and Utilities", names.front());
}

TEST_F(NewBudgetSheetTest, ALimitNotAboveZeroCreatesNothing) {
  auto& panel = open();
  // Each refused limit leaves no budget stored, keeps the sheet open and marks the field.
  for (const char* limit : {"0", "abc", "", "-40"}) {
    type(panel, "budget_limit", limit);
    ASSERT_TRUE(WidgetFinder::activate(panel, "create_budget"));
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(budgets().empty()) << limit;
    EXPECT_TRUE(sheetOpen()) << limit;
    auto& field = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "budget_limit"));
    EXPECT_TRUE(field.isRefused()) << limit << ": the field that stopped it is marked";
  }
  // A refused create causes no invalidation.
  EXPECT_EQ(0, invalidations());
}

// From the keyboard alone, through the X server: the sheet opens on its
// first field, the category, Tab reaches the amount, the text stays as
// typed, and only a readable amount creates.
TEST_F(NewBudgetSheetTest, TheKeyboardAloneCreatesABudgetAndAnUnreadableAmountIsMarked) {
  auto& panel = open();
  auto& limit = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "budget_limit"));
  auto& category = WidgetFinder::requireByName(panel, "budget_category");
  ASSERT_TRUE(waitUntilOnScreen(limit));
  Gtk::Window& window = world_.window();
  // Focus starts inside the category widget, the first field.
  ASSERT_TRUE(pumpUntil([&] { return window.get_focus() && window.get_focus()->is_ancestor(category); }))
      << "the sheet opens on its first field";
  pressKeyThroughX(window, GDK_KEY_Tab);
  ASSERT_TRUE(pumpUntil([&] { return limit.entry().is_focus(); })) << "Tab reaches the amount";
  // A comma decimal is kept as typed but is not read as a number.
  typeThroughX(window, "12,50");
  ASSERT_TRUE(pumpUntil([&] { return limit.text() == "12,50"; })) << "shows \"" << limit.text() << "\"";
  pressKeyThroughX(window, GDK_KEY_Return);
  ASSERT_TRUE(pumpUntil([&] { return limit.isRefused(); }));
  EXPECT_EQ(LabeledTextField::kNotANumber, limit.error());
  EXPECT_TRUE(budgets().empty());
  EXPECT_TRUE(sheetOpen());
  // Ctrl+A selects the refused text, so "400" replaces it instead of being appended.
  pressKeyThroughX(window, GDK_KEY_a, GDK_CONTROL_MASK);
  typeThroughX(window, "400");
  // Typing clears the refused mark before Enter is pressed.
  ASSERT_TRUE(pumpUntil([&] { return !limit.isRefused(); }));
  pressKeyThroughX(window, GDK_KEY_Return);
  ASSERT_TRUE(waitUntilClosed());
  ASSERT_EQ(1u, budgets().size());
  EXPECT_EQ(400, budgets()[0].monthlyLimit());
}

TEST_F(NewBudgetSheetTest, CreatesAMonthlyBudgetInTheBaseCurrencyEachTime) {
  // With USD as the base currency, the field shows a "$ " prefix and each budget is stored in USD.
  baseCurrencyProvider.notifierIn(world_.container()).set("USD");
  for (int round = 1; round <= 2; ++round) {
    auto& panel = open();
    auto& prefix = WidgetFinder::requireLabelWithText(panel, "$ ");
    EXPECT_TRUE(WidgetFinder::isShowing(prefix));
    type(panel, "budget_limit", "400");
    auto& limit = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "budget_limit"));
    limit.entry().grab_focus();
    WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);  // Enter creates, as the button does
    ASSERT_TRUE(waitUntilClosed()) << round;
    const auto stored = budgets();
    // Each round adds one budget, and the first one is still there after the second.
    ASSERT_EQ(static_cast<std::size_t>(round), stored.size());
    for (const auto& budget : stored) {
      EXPECT_EQ("Housing and Utilities", budget.category());
      EXPECT_EQ(400, budget.monthlyLimit());
      EXPECT_EQ("USD", budget.currency());
      EXPECT_EQ(BudgetPeriod::monthly, budget.period());
      EXPECT_EQ(0, budget.rolloverAmount());
      EXPECT_FALSE(budget.isEnvelopeBudget());
      // New budgets get three alerts, at 75, 90 and 100.
      ASSERT_EQ(3u, budget.alerts().size());
      EXPECT_EQ(75, budget.alerts()[0].threshold);
      EXPECT_EQ(90, budget.alerts()[1].threshold);
      EXPECT_EQ(100, budget.alerts()[2].threshold);
    }
    // One invalidation for each budget created.
    ASSERT_TRUE(pumpUntil([&] { return invalidations() == round; }));
  }
  const auto stored = budgets();
  // Two budgets created with the same input still get different ids.
  EXPECT_NE(stored[0].id(), stored[1].id());
}

TEST_F(NewBudgetSheetTest, TheChosenCategoryIsTheBudgetsCategory) {
  auto& panel = open();
  choose(panel, "budget_category", "Travel");
  type(panel, "budget_limit", "250.5");
  ASSERT_TRUE(WidgetFinder::activate(panel, "create_budget"));
  ASSERT_TRUE(waitUntilClosed());
  const auto stored = budgets();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("Travel", stored[0].category());
  // A point decimal such as 250.5 is read, unlike "12,50".
  EXPECT_EQ(250.5, stored[0].monthlyLimit());
}

}  // namespace
}  // namespace vandrelle::testkit
