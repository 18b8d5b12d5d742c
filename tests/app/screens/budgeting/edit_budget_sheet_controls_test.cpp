/*
 * A parameterised test that opens the edit-budget sheet with real X input, retypes its limit and
 * then runs one dismiss row from the shared control table per instance. openRetyped seeds a single
 * budget, presses its card through the X server and waits for the sheet to be up and the limit
 * entry to hold focus. It then replaces the entry's text with 450. closedUnchanged is each row's
 * pass check. dismissRows builds the rows once from these hooks, and INSTANTIATE_TEST_SUITE_P
 * turns each row into a named test case.
 */
#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <string>
#include <vector>

#include "app/services/ledger/database_service.h"
#include "app/widgets/tappable_card.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// The edit sheet of the budget "Groceries" (300 a month), its limit retyped
// through the X server but not saved.
class EditBudgetSheetControls : public BudgetingTest,
                                public ::testing::WithParamInterface<ControlRow<EditBudgetSheetControls>> {
 public:
  // The stored limit that closedUnchanged compares against, so a dismiss that saved the typed 450
  // would fail.
  static constexpr double kStoredLimit = 300;

  void openRetyped() {
    pumpWait(DatabaseService::insertBudget(Budget({.id = "b", .category = "Groceries", .monthlyLimit = kStoredLimit})));
    BudgetingScreen& page = showPage();
    selectTab(page, 1);
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(page, "budget_card") != nullptr; }));
    auto& card = dynamic_cast<Gtk::Box&>(WidgetFinder::requireByName(page, "budget_card"));
    // The card box's first child is the tappable card; pressing its face opens the sheet.
    Gtk::Widget& face = dynamic_cast<TappableCard&>(*card.get_children().at(0)).face();
    ASSERT_TRUE(pressThroughX(window(), face, Press::pointer()));
    ASSERT_TRUE(pumpUntil([&] { return top() && WidgetFinder::findByName(*top(), "edit_budget"); }));
    // Input is sent only once the sheet has finished coming up.
    ASSERT_TRUE(waitUntilSheetIsUp(*top(), world_.modalHost()));
    // The limit, the sheet's one field, takes the focus as the sheet shows.
    ASSERT_TRUE(pumpUntil([&] {
      // The focused widget is read on each pump and must be an Entry inside the top sheet; a null
      // or other focus keeps the wait going.
      limit_ = dynamic_cast<Gtk::Entry*>(window().get_focus());
      return limit_ && limit_->is_ancestor(*top());
    })) << "the limit takes the focus";
    // Ctrl+A selects the existing 300, so typing replaces it rather than appending to it.
    pressKeyThroughX(window(), GDK_KEY_a, GDK_CONTROL_MASK);
    typeThroughX(window(), "450");
    ASSERT_TRUE(pumpUntil([&] { return limit_->get_text().find("450") != Glib::ustring::npos; }));
  }

  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& modalHost() { return world_.modalHost(); }
  Gtk::Widget* top() { return world_.modalHost().topContent(); }
  Gtk::Widget& limitEntry() { return *limit_; }
  // Closed, and the stored limit is as before.
  bool closedUnchanged() {
    if (!waitUntilClosed()) return false;
    const auto stored = budgets();
    // Exactly one budget must remain, still at 300.
    return stored.size() == 1 && stored.front().monthlyLimit() == kStoredLimit;
  }

 private:
  Gtk::Entry* limit_ = nullptr;  // the sheet's, alive while it is open
};

namespace edit_budget_sheet_table {

using Test = EditBudgetSheetControls;

// The hooks passed are the setup, the limit entry, the sheet's top panel and the pass check.
const std::vector<ControlRow<Test>> kEditBudgetSheetControls = dismissRows<Test>(
    "Edit budget sheet", [](Test& t) { t.openRetyped(); }, [](Test& t) -> Gtk::Widget& { return t.limitEntry(); },
    [](Test& t) -> Gtk::Widget& { return topPanelOf(t.modalHost()); }, [](Test& t) { return t.closedUnchanged(); });

}  // namespace edit_budget_sheet_table

TEST_P(EditBudgetSheetControls, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(EditBudgetSheet, EditBudgetSheetControls,
                         ::testing::ValuesIn(edit_budget_sheet_table::kEditBudgetSheetControls),
                         controlRowName<EditBudgetSheetControls>);

}  // namespace vandrelle::testkit
