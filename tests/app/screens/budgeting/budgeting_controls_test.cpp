/*
 * Drives the budgeting page through the shared control table. Each row names a control, a way to
 * reach it (switching tabs, opening sheets, typing into fields), a press by pointer or key, and a
 * check on the tab, on the route on top or on the stored budgets and goals. BudgetingPageWorld
 * seeds one account with an expense, one budget and one goal before each test, so the checks count
 * from one of each. Two keyboard-only tests walk the same page by Tab, arrows and Enter.
 */
#include <gtkmm/combobox.h>
#include <gtkmm/menu.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/chart_history_button.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/tappable_card.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/app/screens/controls/page_control_table.h"
#include "tests/support/drop_down_choice.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
// Named, not anonymous: the tables of several screens share a unity batch.
namespace budgeting_table {

// Declared ahead so that Row can name it. The class itself derives from the world defined below.
class BudgetingControls;
using Row = ControlRow<BudgetingControls>;

// Indices of the tab pills, whose widgets are named budgeting_tabs_N. Pill 0 is reached here only
// as the starting point for the Right key.
constexpr int kBudgetsTab = 1;
constexpr int kTransactionsTab = 2;
constexpr int kGoalsTab = 3;

// The budgeting page with a checking account and its expense, a budget for
// "Groceries" and a goal "Car".
class BudgetingPageWorld : public BudgetingTest {
 protected:
  // The data is seeded before the page is shown, so the page's first build already lists budget
  // "b" with a limit of 300 and goal "g" at 100 of 1000. The rows' checks count from these values:
  // one budget, one goal and a current amount of 100.
  void SetUp() override {
    world_.seedAccount(kChecking);
    world_.seedTransactions({ScreenWorld::transaction("t1", kChecking.id(), 40, false)});
    pumpWait(DatabaseService::insertBudget(Budget({.id = "b", .category = "Groceries", .monthlyLimit = 300})));
    pumpWait(DatabaseService::insertSavingsGoal(SavingsGoal(
        {.id = "g", .name = "Car", .targetAmount = 1000, .currentAmount = 100, .currency = "EUR",
         .colorValue = 0xFF1E88E5})));
    page_ = &showPage();
  }

 public:
  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& onPage(const std::string& name) { return WidgetFinder::requireByName(*page_, name); }
  Gtk::Widget* route() { return world_.modalHost().topContent(); }
  bool routeHas(const std::string& name) { return route() && WidgetFinder::findByName(*route(), name); }
  Gtk::Widget& onRoute(const std::string& name) { return WidgetFinder::requireByName(*route(), name); }
  int tab() { return world_.container().read(budgetingTabProvider); }
  // Returns -1 when no budget is stored, which the delete row takes as its sign that the budget is
  // gone. Otherwise it returns the first stored budget's limit.
  double storedLimit() {
    const auto stored = budgets();
    return stored.empty() ? -1 : stored.front().monthlyLimit();
  }
  std::vector<SavingsGoal> storedGoals() { return goals(); }
  // The field stopped the press: the invalid look, with `hint` under it.
  bool refused(const std::string& field, const std::string& hint) {
    // Only a LabeledTextField on the top route counts. With no route, or no field of that name,
    // the result is false.
    auto* found = route() ? dynamic_cast<LabeledTextField*>(WidgetFinder::findByName(*route(), field)) : nullptr;
    return found && found->isRefused() && found->error() == hint;
  }
  std::vector<Budget> storedBudgets() { return budgets(); }

  // The tab's content, its pill pressed by a click.
  Gtk::Widget& onTab(int index, const std::string& name) {
    // Clicks the pill, then waits for both the tab index and the named widget before returning it
    // on screen. A test that uses it on the wrong tab fails here instead of at the press.
    clickCentre(onPage("budgeting_tabs_" + std::to_string(index)));
    EXPECT_TRUE(pumpUntil([&] { return tab() == index && WidgetFinder::findByName(*page_, name) != nullptr; }));
    Gtk::Widget& found = onPage(name);
    EXPECT_TRUE(waitUntilOnScreen(found));
    return found;
  }
  Gtk::Widget& cardFace(int tabIndex, const std::string& card) {
    auto& box = dynamic_cast<Gtk::Box&>(onTab(tabIndex, card));
    // The card is found as a box whose first child is a TappableCard. The rows press that card's
    // face.
    return dynamic_cast<TappableCard&>(*box.get_children().at(0)).face();
  }
  // What the named button on the tab opens, by a click.
  Gtk::Widget& opened(int tabIndex, const std::string& button, const std::string& panel) {
    // Scrolls the button into view before clicking its centre, so that a button below the visible
    // part still receives the click. It then waits for the panel, and for a sheet's slide, before
    // returning the route.
    Gtk::Widget& press = onTab(tabIndex, button);
    scrollIntoView(press);
    clickCentre(press);
    EXPECT_TRUE(pumpUntil([&] { return routeHas(panel); }));
    EXPECT_TRUE(waitUntilOnScreen(onRoute(panel)));
    waitForSheet();
    return *route();
  }
  // A new page at that size, as the world's page.
  void resizeWindow(int width, int height) {
    // Replaces page_ with a page shown at the new size. The wait confirms that the modal host has
    // taken the new height before the test goes on.
    page_ = &showPage(width, height);
    EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().get_allocated_height() == height; }));
  }
  // A bottom sheet on top has finished sliding up (a dialog has no slide).
  void waitForSheet() {
    // A sheet is told apart from a dialog by a widget named sheet_title. Only sheets are waited
    // on.
    if (route() && WidgetFinder::findByName(*route(), "sheet_title"))
      EXPECT_TRUE(waitUntilSheetIsUp(*route(), world_.modalHost()));
  }
  Gtk::Widget& newSheet(int tabIndex, const std::string& panel) {
    return opened(tabIndex, "floating_add_button", panel);
  }
  // Replaces the focused field's text with `text`, by the keyboard.
  void retype(const std::string& text) {
    // Ctrl+A selects the field's text, so the typing replaces it instead of adding to it.
    pressKeyThroughX(window(), GDK_KEY_a, GDK_CONTROL_MASK);
    typeThroughX(window(), text);
  }
  // The sheet's fields typed into from the one it opens on, or from
  // `firstField` when a drop-down comes first, Tab between them.
  Gtk::Widget& typedInto(Gtk::Widget& sheet, const std::vector<std::string>& texts, const std::string& button,
                         const char* firstField = nullptr) {
    // With firstField given, Tab moves focus to that field first. Otherwise typing starts wherever
    // the sheet put focus on opening. Example: {"Bike", "500"} types Bike, presses Tab, then types
    // 500.
    if (firstField) EXPECT_TRUE(tabInto(window(), WidgetFinder::requireByName(sheet, firstField))) << firstField;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) pressKeyThroughX(window(), GDK_KEY_Tab);
      retype(texts[i]);
    }
    // The button is returned only after settleInput has run on it, so the row presses it after the
    // typing.
    Gtk::Widget& target = WidgetFinder::requireByName(sheet, button);
    settleInput(target);
    return target;
  }
  Gtk::ComboBox& comboOnRoute(const std::string& name) { return dynamic_cast<Gtk::ComboBox&>(onRoute(name)); }
  ChartHistoryButton& historyButton() { return dynamic_cast<ChartHistoryButton&>(onPage("history_button")); }
  // The button inside, on the Budgets tab.
  Gtk::Widget& historyPress() {
    onTab(kBudgetsTab, "history_button");
    // The history button is treated as a box, and its first child is the widget that gets pressed.
    return *dynamic_cast<Gtk::Box&>(historyButton()).get_children().at(0);
  }
  Gtk::Widget& historyEntry(const std::string& value) {
    Gtk::Widget& press = historyPress();
    ChartHistoryButton& button = historyButton();
    // Clicks the press until the history menu is on screen, then returns the entry named after the
    // value, for example history_entry_last_6m.
    EXPECT_TRUE(openUntilOnScreen(button.menu(), [&] { clickCentre(press); }));
    return WidgetFinder::requireByName(button.menu(), "history_entry_" + value);
  }
  Gtk::Widget& confirmBudgetDelete() {
    // The bin is pressed here, so the row's own press lands on the confirmation's delete button.
    Gtk::Widget& bin = onTab(kBudgetsTab, "budget_delete");
    clickCentre(bin);
    EXPECT_TRUE(pumpUntil([&] { return routeHas("confirmation_delete"); }));
    return onRoute("confirmation_delete");
  }
  Gtk::Widget& newGoalFrequency() {
    // The frequency drop-down is awaited only after the checking account is chosen as the goal's
    // link, so the row reaches it in that state.
    Gtk::Widget& sheet = newSheet(kGoalsTab, "new_goal");
    chooseEntry(sheet, "goal_link", kChecking.name());
    EXPECT_TRUE(pumpUntil([&] { return WidgetFinder::isShowing(onRoute("goal_frequency")); }));
    return onRoute("goal_frequency");
  }

 private:
  BudgetingScreen* page_ = nullptr;  // managed by the world's window
};

// Adds the row parameter. BudgetingKeyboardOnly uses the same world without one.
class BudgetingControls : public BudgetingPageWorld, public ::testing::WithParamInterface<Row> {};
using BudgetingKeyboardOnly = BudgetingPageWorld;

using Reach = std::function<Gtk::Widget&(BudgetingControls&)>;
using Done = std::function<bool(BudgetingControls&)>;

// Check builders shared by rows: a named widget on the top route, or a combo's popup menu being
// mapped.
Done routeHas(const char* name) {
  return [name](BudgetingControls& t) { return t.routeHas(name); };
}
Done popupShown(const char* combo) {
  return [combo](BudgetingControls& t) { return popupMenuOf(t.comboOnRoute(combo)).get_mapped(); };
}
// Gives a combo's popup menu to rows as their third field, as the history row does with its menu.
std::function<Gtk::Widget*(BudgetingControls&)> popupIn(const char* combo) {
  return [combo](BudgetingControls& t) -> Gtk::Widget* { return &popupMenuOf(t.comboOnRoute(combo)); };
}

// Each pill is clicked and must become the current tab. The Right key pressed on pill 0 must move
// to the Budgets tab at index 1.
void addTabRows(std::vector<Row>& table) {
  for (const int index : {kBudgetsTab, kTransactionsTab, kGoalsTab})
    table.push_back({"Tab" + std::to_string(index), Press::pointer(),
                     [index](auto& t) -> Gtk::Widget& { return t.onPage("budgeting_tabs_" + std::to_string(index)); },
                     [index](auto& t) { return t.tab() == index; }});
  table.push_back({"Tab1", Press::key(GDK_KEY_Right),
                   [](auto& t) -> Gtk::Widget& { return t.onPage("budgeting_tabs_0"); },
                   [](auto& t) { return t.tab() == kBudgetsTab; }});
}

// Rows that press a control on a tab and check what opens or changes. rows() calls this once with
// the pointer and once with Return.
void addCardRows(std::vector<Row>& table, const Press& press) {
  table.push_back({"AddOnBudgets", press, [](auto& t) -> Gtk::Widget& { return t.onTab(kBudgetsTab, "floating_add_button"); },
                   routeHas("new_budget")});
  table.push_back({"AddOnTransactions", press,
                   [](auto& t) -> Gtk::Widget& { return t.onTab(kTransactionsTab, "floating_add_button"); },
                   routeHas("add_transaction")});
  table.push_back({"AddOnGoals", press, [](auto& t) -> Gtk::Widget& { return t.onTab(kGoalsTab, "floating_add_button"); },
                   routeHas("new_goal")});
  table.push_back({"BudgetCard", press, [](auto& t) -> Gtk::Widget& { return t.cardFace(kBudgetsTab, "budget_card"); },
                   routeHas("edit_budget")});
  table.push_back({"BudgetBin", press, [](auto& t) -> Gtk::Widget& { return t.onTab(kBudgetsTab, "budget_delete"); },
                   routeHas("confirmation_delete")});
  // Done when nothing is on top and storedLimit has fallen to -1, meaning no budget is stored.
  table.push_back({"ConfirmBudgetDelete", press, [](auto& t) -> Gtk::Widget& { return t.confirmBudgetDelete(); },
                   [](auto& t) { return !t.route() && t.storedLimit() < 0; }});
  table.push_back({"HistoryButton", press, [](auto& t) -> Gtk::Widget& { return t.historyPress(); },
                   [](auto& t) { return t.historyButton().menu().get_mapped(); },
                   [](auto& t) -> Gtk::Widget* { return &t.historyButton().menu(); }});
  table.push_back({"GoalCard", press, [](auto& t) -> Gtk::Widget& { return t.cardFace(kGoalsTab, "goal_card"); },
                   routeHas("edit_goal")});
  table.push_back({"GoalAddFunds", press, [](auto& t) -> Gtk::Widget& { return t.onTab(kGoalsTab, "goal_add_funds"); },
                   routeHas("add_funds_dialog")});
  // The only check is that no goal remains stored after the press.
  table.push_back({"GoalBin", press, [](auto& t) -> Gtk::Widget& { return t.onTab(kGoalsTab, "goal_delete"); },
                   [](auto& t) { return t.storedGoals().empty(); }});
}

// Rows that fill a sheet or dialog and press its button. Their checks compare the store with the
// single budget and single goal seeded in SetUp.
void addSheetRows(std::vector<Row>& table, const Press& press) {
  table.push_back({"CreateBudget", press,
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.newSheet(kBudgetsTab, "new_budget"), {"250"}, "create_budget", "budget_limit");
                   },
                   [](auto& t) { return !t.route() && t.storedBudgets().size() == 2; }});
  // "12,5" uses a comma, which the field refuses as not a number. The store keeps its single
  // budget.
  table.push_back({"CreateBudgetUnreadable", press,
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.newSheet(kBudgetsTab, "new_budget"), {"12,5"}, "create_budget", "budget_limit");
                   },
                   [](auto& t) {
                     return t.refused("budget_limit", LabeledTextField::kNotANumber) && t.storedBudgets().size() == 1;
                   }});
  // A name of one space is refused with an empty hint, and no second goal is added.
  table.push_back({"CreateGoalWithoutName", press,
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.newSheet(kGoalsTab, "new_goal"), {" ", "500"}, "create_goal");
                   },
                   [](auto& t) { return t.refused("goal_name", "") && t.storedGoals().size() == 1; }});
  // "abc" is refused, and the goal stays at its seeded 100.
  table.push_back({"AddFundsUnreadable", press,
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.opened(kGoalsTab, "goal_add_funds", "add_funds_dialog"), {"abc"},
                                        "add_funds_add");
                   },
                   [](auto& t) {
                     return t.refused("add_funds_amount", LabeledTextField::kNotANumber) &&
                            t.storedGoals().at(0).currentAmount() == 100;
                   }});
  table.push_back({"SaveBudget", press,
                   [](auto& t) -> Gtk::Widget& {
                     // Clicking the card face opens the edit sheet. The limit is then replaced
                     // with 450, which the check reads back through storedLimit.
                     Gtk::Widget& face = t.cardFace(kBudgetsTab, "budget_card");
                     clickCentre(face);
                     EXPECT_TRUE(pumpUntil([&] { return t.routeHas("save_budget"); }));
                     t.waitForSheet();
                     return t.typedInto(*t.route(), {"450"}, "save_budget");
                   },
                   [](auto& t) { return !t.route() && t.storedLimit() == 450; }});
  table.push_back({"CreateGoal", press,
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.newSheet(kGoalsTab, "new_goal"), {"Bike", "500"}, "create_goal");
                   },
                   [](auto& t) { return !t.route() && t.storedGoals().size() == 2; }});
  table.push_back({"SaveGoal", press,
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.opened(kGoalsTab, "goal_card", "edit_goal"), {"Van"}, "save_goal");
                   },
                   [](auto& t) { return !t.route() && t.storedGoals().at(0).name() == "Van"; }});
  // Adding 25 to the seeded 100 must give 125 once the dialog closes.
  table.push_back({"AddFunds", press,
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.opened(kGoalsTab, "goal_add_funds", "add_funds_dialog"), {"25"},
                                        "add_funds_add");
                   },
                   [](auto& t) { return !t.route() && t.storedGoals().at(0).currentAmount() == 125; }});
  table.push_back({"CancelAddFunds", press,
                   [](auto& t) -> Gtk::Widget& {
                     t.opened(kGoalsTab, "goal_add_funds", "add_funds_dialog");
                     return t.onRoute("add_funds_cancel");
                   },
                   [](auto& t) { return !t.route(); }});
  // The date row of a new or edited goal must open the date picker route.
  table.push_back({"NewGoalDate", press,
                   [](auto& t) -> Gtk::Widget& {
                     t.newSheet(kGoalsTab, "new_goal");
                     return t.onRoute("goal_date_row");
                   },
                   routeHas("date_picker")});
  table.push_back({"EditGoalDate", press,
                   [](auto& t) -> Gtk::Widget& {
                     t.opened(kGoalsTab, "goal_card", "edit_goal");
                     return t.onRoute("goal_date_row");
                   },
                   routeHas("date_picker")});
}

// Each row opens a sheet, presses a drop-down on it and expects its popup menu to be mapped.
// rows() calls this with the pointer and with space.
void addDropDownRows(std::vector<Row>& table, const Press& press) {
  table.push_back({"BudgetCategory", press,
                   [](auto& t) -> Gtk::Widget& {
                     t.newSheet(kBudgetsTab, "new_budget");
                     return t.onRoute("budget_category");
                   },
                   popupShown("budget_category"), popupIn("budget_category")});
  table.push_back({"NewGoalLink", press,
                   [](auto& t) -> Gtk::Widget& {
                     t.newSheet(kGoalsTab, "new_goal");
                     return t.onRoute("goal_link");
                   },
                   popupShown("goal_link"), popupIn("goal_link")});
  table.push_back({"NewGoalFrequency", press, [](auto& t) -> Gtk::Widget& { return t.newGoalFrequency(); },
                   popupShown("goal_frequency"), popupIn("goal_frequency")});
  table.push_back({"EditGoalLink", press,
                   [](auto& t) -> Gtk::Widget& {
                     t.opened(kGoalsTab, "goal_card", "edit_goal");
                     return t.onRoute("goal_link");
                   },
                   popupShown("goal_link"), popupIn("goal_link")});
}

// Tab rows are added once. Card and sheet rows are added for the pointer and for Return, and
// drop-down rows for the pointer and for space. The Escape, Shift+Tab and history rows each use a
// single press.
std::vector<Row> rows() {
  std::vector<Row> table;
  addTabRows(table);
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return)}) {
    addCardRows(table, press);
    addSheetRows(table, press);
  }
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_space)}) addDropDownRows(table, press);
  // Escape closes what is on top, writing nothing.
  table.push_back({"NewBudgetSheet", Press::here(GDK_KEY_Escape),
                   [](auto& t) -> Gtk::Widget& {
                     // The sheet is filled as if for creating, so the check shows that Escape
                     // discards the typed 250 and leaves only the seeded budget.
                     return t.typedInto(t.newSheet(kBudgetsTab, "new_budget"), {"250"}, "create_budget", "budget_limit");
                   },
                   [](auto& t) { return !t.route() && t.storedBudgets().size() == 1; }});
  table.push_back({"NewGoalSheet", Press::here(GDK_KEY_Escape),
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.newSheet(kGoalsTab, "new_goal"), {"Bike", "500"}, "create_goal");
                   },
                   [](auto& t) { return !t.route() && t.storedGoals().size() == 1; }});
  // Shift+Tab from the first field wraps to the last control.
  table.push_back({"NewGoalFirstField", Press::here(GDK_KEY_Tab, GDK_SHIFT_MASK),
                   [](auto& t) -> Gtk::Widget& {
                     t.newSheet(kGoalsTab, "new_goal");
                     // Waits until focus is inside the name field's entry, so that Shift+Tab
                     // starts from the first field.
                     Gtk::Widget& field = dynamic_cast<LabeledTextField&>(t.onRoute("goal_name")).entry();
                     EXPECT_TRUE(pumpUntil([&] { return focusIsWithin(t.window(), field); }));
                     return field;
                   },
                   [](auto& t) { return focusIsWithin(t.window(), t.onRoute("create_goal")); }});
  // Escape on the dialog with 25 typed must leave the goal at its seeded 100.
  table.push_back({"AddFundsDialog", Press::here(GDK_KEY_Escape),
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedInto(t.opened(kGoalsTab, "goal_add_funds", "add_funds_dialog"), {"25"},
                                        "add_funds_add");
                   },
                   [](auto& t) { return !t.route() && t.storedGoals().at(0).currentAmount() == 100; }});
  // Choosing last_6m from the history menu must turn the caption into the six-month average form.
  table.push_back({"HistoryLastSixMonths", Press::pointer(),
                   [](auto& t) -> Gtk::Widget& { return t.historyEntry("last_6m"); },
                   [](auto& t) { return WidgetFinder::labelText(t.onPage("budgets_caption")) == "Average (last_6m)"; }});
  return table;
}

// Each row is run by runControlRow on this world's window, with "budgeting" passed as its name.
TEST_P(BudgetingControls, APressDoesWhatItsRowSays) { runControlRow(*this, window(), GetParam(), "budgeting"); }

// A budget added with the keyboard alone: Tab to the tab bar, Right to
// "Budgets", Tab to "+", Enter, the limit typed, Tab to "Create Budget", Enter.
TEST_F(BudgetingKeyboardOnly, AddsABudget) {
  // Focus is put on the window first, so that the keys pressed later reach it.
  ASSERT_TRUE(focusForKeys(window()));
  ASSERT_TRUE(tabInto(window(), onPage("budgeting_tabs_0")));
  pressKeyThroughX(window(), GDK_KEY_Right);
  ASSERT_TRUE(pumpUntil([&] { return tab() == kBudgetsTab; }));
  // Waits for the budget card, so that the tab's content, including the + button, is built before
  // Tab is used to reach it.
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(onPage("budgets_tab"), "budget_card") != nullptr; }));
  ASSERT_TRUE(tabInto(window(), onPage("floating_add_button")));
  pressKeyThroughX(window(), GDK_KEY_Return);
  ASSERT_TRUE(pumpUntil([&] { return routeHas("new_budget"); }));
  waitForSheet();
  ASSERT_TRUE(tabInto(window(), onRoute("budget_limit")));
  typeThroughX(window(), "75");
  ASSERT_TRUE(tabInto(window(), onRoute("create_budget")));
  pressKeyThroughX(window(), GDK_KEY_Return);
  // Two budgets are expected: the seeded one and the new one with a limit of 75, which the next
  // lines look for.
  ASSERT_TRUE(pumpUntil([&] { return !route() && storedBudgets().size() == 2; }));
  const auto stored = storedBudgets();
  EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [](const Budget& b) { return b.monthlyLimit() == 75; }));
}

// At the program's default size, with an account linked (the tallest form),
// Tab still reaches "Create Goal" and shows it within the window.
TEST_F(BudgetingKeyboardOnly, TabReachesCreateGoalAtTheDefaultSize) {
  // The page is rebuilt at 1280 by 720 before the sheet opens, and the checking account is linked
  // so that the frequency row shows too.
  resizeWindow(1280, 720);
  Gtk::Widget& sheet = newSheet(kGoalsTab, "new_goal");
  chooseEntry(sheet, "goal_link", kChecking.name());
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::isShowing(onRoute("goal_frequency")); }));
  ASSERT_TRUE(focusForKeys(window()));
  Gtk::Widget& create = onRoute("create_goal");
  ASSERT_TRUE(tabInto(window(), create));
  // Reaching the button by Tab must also bring it within the window. On failure, the message gives
  // the button's y within the window and the window's height.
  EXPECT_TRUE(pumpUntil([&] { return liesWithinWindow(create); })) << "at " << placeWithin(create, window()).get_y() << " of a window "
                                       << window().get_allocated_height() << " high";
  saveShot("budgeting_new_goal_linked_1280x720_tabbed_to_create.png");
}

INSTANTIATE_TEST_SUITE_P(Table, BudgetingControls, ::testing::ValuesIn(rows()), controlRowName<Row>);

}  // namespace budgeting_table
}  // namespace vandrelle::testkit
