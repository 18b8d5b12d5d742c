/*
 * Behaviour tests of the budgeting page, all through the fixture. They check the header and four
 * pills, that only the chosen tab's content exists and which add button it shows, and that the
 * chosen tab survives the page through budgetingTabProvider. They also check that the transactions
 * button ignores brokerage accounts and how keyboard focus moves over the pills.
 */
#include "app/screens/budgeting/budgeting_screen.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/togglebutton.h>

#include "app/providers/providers.h"
#include "app/screens/budgeting/overview_tab.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class BudgetingScreenTest : public BudgetingTest {};

std::string addButtonName(BudgetingScreen& page) {
  auto* button = WidgetFinder::findByName(page, "floating_add_button");
  // An empty name stands for "no floating button", which is what the overview tab expects.
  return button ? std::string(button->get_accessible()->get_name()) : "";
}

TEST_F(BudgetingScreenTest, ShowsTitleSubtitleAndFourPillsOnTheOverview) {
  auto& page = showPage();
  EXPECT_EQ("Budgeting", WidgetFinder::labelText(page, "page_title"));
  EXPECT_EQ("Plan, track and review your spending in one place.", WidgetFinder::labelText(page, "budgeting_subtitle"));
  const char* pills[] = {"Overview", "Budgets", "Transactions", "Goals"};
  for (int i = 0; i < 4; ++i) {
    auto& pill = dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(page, "budgeting_tabs_" + std::to_string(i)));
    EXPECT_EQ(pills[i], std::string(pill.get_accessible()->get_name()));
    EXPECT_EQ(i == 0, pill.get_active()) << pills[i];
  }
  EXPECT_NE(nullptr, page.overview());
  EXPECT_EQ(nullptr, WidgetFinder::findByName(page, "floating_add_button"));
}

TEST_F(BudgetingScreenTest, EachTabBuildsAloneWithItsAddButton) {
  auto& page = showPage();
  const struct {
    int tab;
    const char* button;
    const char* content;  // the name of what the tab shows
  } cases[] = {{1, "New Budget", "budgets_tab"}, {2, "Add Transaction", "transactions_tab"},
               {3, "New Savings Goal", "goals_tab"}, {0, "", "overview_tab"}};
  for (const auto& c : cases) {
    selectTab(page, c.tab);
    EXPECT_EQ(c.button, addButtonName(page)) << c.tab;
    EXPECT_EQ(c.tab == 0, page.overview() != nullptr) << c.tab;
    // The overview's content is checked both by accessor and by widget name, so leftovers in the
    // widget tree are caught too.
    EXPECT_EQ(c.tab == 0, WidgetFinder::findByName(page, "overview_tab") != nullptr) << c.tab;
    EXPECT_NE(nullptr, WidgetFinder::findByName(page, c.content)) << c.tab;
  }
}

TEST_F(BudgetingScreenTest, TheChosenTabOutlivesThePage) {
  auto& first = showPage();
  selectTab(first, 3);
  // The page is destroyed here; the new page can learn the tab only from the provider.
  world_.show(*Gtk::manage(new Gtk::Box()));  // the page is left (destroyed)
  auto& again = showPage();
  auto& goals = dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(again, "budgeting_tabs_3"));
  EXPECT_TRUE(goals.get_active());
  EXPECT_NE(nullptr, again.goals());
  EXPECT_EQ("New Savings Goal", addButtonName(again));
}

TEST_F(BudgetingScreenTest, TransactionsTabButtonLeavesOutBrokerageAccounts) {
  world_.seedAccount(Account({.id = "x", .name = "Brokerage", .type = "broker", .currency = "EUR"}));
  auto& page = showPage();
  selectTab(page, 2);
  // The accounts must be loaded first, or the press could be judged against an empty list while it
  // is still loading.
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(accountsProvider).hasValue(); }));
  ASSERT_TRUE(pressAdd(page));
  // With only a brokerage account, pressing does nothing visible: no sheet and no snack bar.
  EXPECT_FALSE(sheetOpen());
  EXPECT_FALSE(world_.snackBarHost().current());

  world_.seedAccount(Account({.id = "a", .name = "Everyday", .type = "checking", .currency = "EUR"}));
  ASSERT_TRUE(pumpUntil([&] {
    const auto& accounts = world_.container().read(accountsProvider);
    return accounts.hasValue() && accounts.value().size() == 2;
  }));
  ASSERT_TRUE(pressAdd(page));
  ASSERT_TRUE(sheetOpen());
  EXPECT_EQ("Add Transaction", WidgetFinder::labelText(*world_.modalHost().topContent(), "sheet_title"));
  auto& account = dynamic_cast<Gtk::ComboBoxText&>(
      WidgetFinder::requireByName(*world_.modalHost().topContent(), "account"));
  // The brokerage account is left out of the sheet, so the checking account is the one
  // preselected.
  EXPECT_EQ("Everyday", std::string(account.get_active_text()));
}

// The pills are one stop for the keyboard, the selected one; Right selects
// the next.
TEST_F(BudgetingScreenTest, KeyboardReachesThePillsAndRightSelectsTheNext) {
  auto& page = showPage();
  auto& selected = dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(page, "budgeting_tabs_0"));
  auto& budgets = dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(page, "budgeting_tabs_1"));
  EXPECT_TRUE(selected.get_can_focus());
  EXPECT_FALSE(budgets.get_can_focus()) << "no focus ring on a pill that is not selected";
  selected.grab_focus();
  // The key goes to the window; the focused pill handles it, and the shared tab state is what
  // shows the move.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Right);
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(budgetingTabProvider) == 1; }));
}

}  // namespace
}  // namespace vandrelle::testkit
