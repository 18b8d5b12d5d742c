/*
 * Test fixture for the budgeting page and its sheets, built on the screen world. It shows pages,
 * switches tabs through the pills and reaches into the top sheet's panel and fields. It reads back
 * saved budgets and goals by running the main loop until the database calls finish. It also counts
 * reloads of the recurring-transactions provider. That count starts only after the first load, so
 * a test sees only the reloads its own actions cause.
 */
#include "tests/app/screens/budgeting/budgeting_fixture.h"

#include <gtkmm/comboboxtext.h>


#include "app/providers/providers.h"
#include "app/screens/budgeting/edit_budget_sheet.h"
#include "app/screens/budgeting/edit_goal_sheet.h"
#include "app/screens/budgeting/new_budget_sheet.h"
#include "app/screens/budgeting/new_goal_sheet.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/drop_down_choice.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// Nothing here writes recurring series, so every reload of that provider
// comes from invalidateAll.
BudgetingTest::BudgetingTest() {
  // The load is awaited before the watch is connected, so the first load never raises the
  // invalidation count.
  world_.container().read(recurringTransactionsProvider);
  pumpUntil([&] { return world_.container().read(recurringTransactionsProvider).hasValue(); });
  recurringWatch_ = world_.container().watch(recurringTransactionsProvider, [this] {
    // A notification while the provider is loading means it was asked to compute again; a
    // notification carrying the finished value is not counted.
    if (world_.container().read(recurringTransactionsProvider).isLoading()) ++invalidations_;
  });
}

// The watch lambda captures this, so it must be cut before the fixture is destroyed.
BudgetingTest::~BudgetingTest() { recurringWatch_.disconnect(); }

BudgetingScreen& BudgetingTest::showPage(int width, int height) {
  // The page is managed, so the world owns it; showing any other widget destroys it and the
  // returned reference goes stale.
  auto* page = Gtk::manage(new BudgetingScreen(world_.context()));
  world_.show(*page, width, height);
  return *page;
}

void BudgetingTest::selectTab(BudgetingScreen& page, int tab) {
  ASSERT_TRUE(WidgetFinder::activate(page, "budgeting_tabs_" + std::to_string(tab)));
  // Waiting on the provider, not the pill's state, confirms the selection reached shared state;
  // the extra pump lets the tab's content build.
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(budgetingTabProvider) == tab; }));
  ASSERT_TRUE(pumpPending());
}

bool BudgetingTest::pressAdd(BudgetingScreen& page) {
  auto* button = WidgetFinder::findByName(page, "floating_add_button");
  if (!button) return false;
  // These checks are EXPECTs, so a failed activation is reported but the function still returns
  // true; false means only that no button exists.
  EXPECT_TRUE(WidgetFinder::activate(*button));
  EXPECT_TRUE(pumpPending());
  return true;
}

template <class Panel>
Panel& BudgetingTest::topPanel(const std::string& name) {
  // This assumes a sheet is already on the modal host.
  auto& sheet = *world_.modalHost().topContent();
  EXPECT_TRUE(waitUntilSheetIsUp(sheet, world_.modalHost()));
  // A panel of another type makes the reference dynamic_cast throw std::bad_cast.
  return dynamic_cast<Panel&>(WidgetFinder::requireByName(sheet, name));
}
// The template is defined here, so only these four panel types link.
template NewBudgetPanel& BudgetingTest::topPanel<NewBudgetPanel>(const std::string&);
template NewGoalPanel& BudgetingTest::topPanel<NewGoalPanel>(const std::string&);
template EditBudgetPanel& BudgetingTest::topPanel<EditBudgetPanel>(const std::string&);
template EditGoalPanel& BudgetingTest::topPanel<EditGoalPanel>(const std::string&);

void BudgetingTest::type(Gtk::Widget& root, const std::string& field, const std::string& text) {
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(root, field)).setText(text);
}

void BudgetingTest::choose(Gtk::Widget& root, const std::string& field, const std::string& entry) {
  chooseEntry(root, field, entry);
}

std::vector<std::string> BudgetingTest::entries(Gtk::Widget& root, const std::string& field) {
  auto& combo = dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(root, field));
  // The named widget is the combo inside a LabeledDropDown; the entries come from its direct
  // parent.
  return dynamic_cast<LabeledDropDown&>(*combo.get_parent()).entries();
}

int BudgetingTest::barMiddle(IncomeExpenseChart& chart, int bar) {
  const int width = chart.get_allocated_width();
  const int height = chart.get_allocated_height();
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x) {
    // Every column is hit-tested at half height; e.g. if bar 5 covers x 100 to 119, first is 100,
    // last is 119 and the result is 109.
    if (chart.painter().barAt(x, height / 2, width, height) != bar) continue;
    if (first < 0) first = x;
    last = x;
  }
  // When no column hits the bar, both stay -1 and the result is -1.
  return (first + last) / 2;
}

bool BudgetingTest::waitUntilClosed() {
  return pumpUntil([&] { return !sheetOpen(); });
}

std::vector<Budget> BudgetingTest::budgets() { return pumpWait(DatabaseService::getBudgets()); }

std::vector<SavingsGoal> BudgetingTest::goals() { return pumpWait(DatabaseService::getSavingsGoals()); }

}  // namespace vandrelle::testkit
