/*
 * Presses every control of the net-worth page through the X server, and checks that Tab walks the
 * page and the add-account sheet in reading order. The controls come from a table of rows, each
 * giving a setup, the widget to press and a check that the press had its effect.
 * NetWorthControlsTest extends the page fixture with helpers that seed accounts, open the
 * allocation tab or the add-account sheet and find widgets by name. The rows call these helpers
 * through lambdas. byPointerAndKeys expands one Row into several rows that differ in how the
 * control is pressed, and each done check polls the main loop until the state it expects appears.
 */
#include <gtkmm/button.h>

#include <string>
#include <vector>

#include "app/providers/providers.h"
#include "app/screens/net_worth/net_worth_screen.h"
#include "app/shell/page_index.h"
#include "app/widgets/charts/chart_history_button.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/app/screens/net_worth/net_worth_page_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

class NetWorthControlsTest : public NetWorthPageTest,
                             public ::testing::WithParamInterface<ControlRow<NetWorthControlsTest>> {
 public:
  // Two accounts (one in debt) with a holding, so that every tab has
  // something to show and both allocation donuts their history.
  void showAccounts() {
    // Account "a" comes from the world's default builder. "d" is a card in debt, so the debt side
    // has an account.
    world_.seedAccount(ScreenWorld::account("a"));
    world_.seedAccount(
        Account({.id = "d", .name = "Card", .type = "line_of_credit", .balance = -500, .assetClass = "debt"}));
    world_.seedTransactions({ScreenWorld::transaction("i1", "a", 900, true, "Salary")});
    showPage();
    // Both tiles must exist before a row looks them up by account id.
    ASSERT_TRUE(waitForTiles(2));
  }
  void showAllocation() {
    showAccounts();
    selectTab(NetWorthScreen::kAllocation);
    // Rows press the first child of each history button, so both buttons must be offered and that
    // child mapped before the row starts.
    ASSERT_TRUE(pumpUntil([&] {
      const auto buttons = WidgetFinder::findAllByName(page(), "history_button");
      return buttons.size() == 2 && history(0).offered() && history(1).offered() &&
             history(0).get_children().front()->get_mapped() && history(1).get_children().front()->get_mapped();
    })) << "both allocation donuts offer their history";
  }
  void showSheet() {
    showAccounts();
    // Kept so inSheet and dropDown can search the open sheet. It stays null until showSheet runs.
    sheet_ = &openSheet();
  }

  NetWorthScreen& page() { return *page_; }
  AddAccountPanel& sheet() { return *sheet_; }
  Gtk::Widget& named(const std::string& name) { return WidgetFinder::requireByName(*page_, name); }
  Gtk::Widget& inSheet(const std::string& name) { return WidgetFinder::requireByName(*sheet_, name); }
  LabeledDropDown& dropDown(const std::string& field) {
    // The name finds a widget inside the drop-down. Its parent is the LabeledDropDown that owns
    // the menu.
    return dynamic_cast<LabeledDropDown&>(*inSheet(field).get_parent());
  }
  Gtk::Widget* topRoute() { return world_.modalHost().topContent(); }
  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& panel() { return topPanelOf(world_.modalHost()); }
  using NetWorthPageTest::sheetOpen;
  using NetWorthPageTest::storedAccounts;
  using NetWorthPageTest::tileOf;
  // Read from the provider that holds the shell's current page, so a row can see navigation.
  int pageIndex() { return world_.container().read(currentIndexProvider); }
  ProviderContainer& container() { return world_.container(); }

  ChartHistoryButton& history(int which) {
    return dynamic_cast<ChartHistoryButton&>(*WidgetFinder::findAllByName(page(), "history_button").at(which));
  }
  // The bin's confirmation answered with `answer` pressed the way the bin was.
  bool confirmationAnswered(const std::string& answer) {
    // Returns false when no confirmation dialog reaches the top route, instead of pressing a
    // missing button.
    if (!pumpUntil([&] { return topRoute() && WidgetFinder::findByName(*topRoute(), "confirmation_dialog"); }))
      return false;
    auto& button = WidgetFinder::requireByName(*topRoute(), answer);
    EXPECT_TRUE(waitUntilOnScreen(button));
    // The answer is pressed the same way the row pressed the delete button, so keyboard rows stay
    // keyboard throughout.
    EXPECT_TRUE(pressThroughX(window(), button, Press{.way = GetParam().by}));
    // True only once every modal has closed. The caller then checks the store.
    return pumpUntil([&] { return world_.modalHost().depth() == 0; });
  }

 private:
  AddAccountPanel* sheet_ = nullptr;
};

// Named, not anonymous: the unity build puts the screens' tables in one unit.
namespace net_worth_controls {

using Row = ControlRow<NetWorthControlsTest>;

void accounts(NetWorthControlsTest& t) { t.showAccounts(); }
void sheet(NetWorthControlsTest& t) { t.showSheet(); }

bool tabShown(NetWorthControlsTest& t, int tab, const char* view) {
  // Checks both the selected index and the presence of the tab's named view.
  return pumpUntil([&] { return t.page().selectedTab() == tab && WidgetFinder::findByName(t.page(), view); });
}

bool storeHoldsCard(NetWorthControlsTest& t, bool held) {
  return pumpUntil([&] {
    bool found = false;
    // The store is reread on each poll. With held false it waits for the card to go; with held
    // true it waits for the card to be present.
    for (const auto& account : t.storedAccounts()) found = found || account.id() == "d";
    return found == held;
  });
}

std::vector<Row> historyRow(const std::string& control, int which, const std::string& shot) {
  return byPointerAndKeys(Row{
      .control = control,
      .prepare = [](NetWorthControlsTest& t) { t.showAllocation(); },
      .find = [which](NetWorthControlsTest& t) -> Gtk::Widget& {
        // The history button's first child is what receives the press.
        return *t.history(which).get_children().front();
      },
      .effect = "opens the history menu; \"Last Year\" switches the donut to that period",
      .done = [which, shot](NetWorthControlsTest& t) {
        ChartHistoryButton& history = t.history(which);
        // Each step returns false on a timeout, so the row's check fails instead of hanging.
        if (!pumpUntil([&] { return history.menu().get_mapped(); })) return false;
        auto& period = WidgetFinder::requireByName(history.menu(), "history_entry_last_year");
        EXPECT_TRUE(isUnderApplicationAccessible(period));
        EXPECT_TRUE(pickMenuItem(t.window(), period, t.GetParam().by));
        if (!pumpUntil([&] { return history.historyKey() == std::optional<std::string>("last_year"); }))
          return false;
        // Only the pointer row saves the popup, so each menu is photographed once. The lambda
        // opens it by clicking the button's child.
        if (t.GetParam().by == PressBy::pointer)
          shootPopupInBothThemes(t.window(), history.menu(), [&] { clickCentre(*history.get_children().front()); }, shot);
        return true;
      }});
}

std::vector<Row> dropDownRow(const std::string& control, const std::string& field, const std::string& entry,
                             const std::string& shot) {
  return byPointerAndKeys(Row{
      .control = control,
      .prepare = sheet,
      .find = [field](NetWorthControlsTest& t) -> Gtk::Widget& { return t.inSheet(field); },
      .effect = "opens its menu; the entry picked is shown",
      .done = [field, entry, shot](NetWorthControlsTest& t) {
        return dropDownPicks(t.window(), t.dropDown(field), entry, t.GetParam().by,
                             t.GetParam().by == PressBy::pointer ? shot : "");
      }});
}

// One table for all controls: dismissRows adds the ways of dismissing the sheet, the braced list
// holds single rows, and the other helpers each return rows for pointer and keys.
const std::vector<Row> kNetWorthControls = joined<NetWorthControlsTest>({
    dismissRows<NetWorthControlsTest>(
        "Add Account sheet",
        [](NetWorthControlsTest& t) {
          t.showSheet();
          // The name is filled in before the dismissal, so there is something that could be saved
          // by mistake.
          dynamic_cast<LabeledTextField&>(t.inSheet("account_name")).setText("Never made");
        },
        [](NetWorthControlsTest& t) -> Gtk::Widget& {
          return dynamic_cast<LabeledTextField&>(t.inSheet("account_name")).entry();
        },
        [](NetWorthControlsTest& t) -> Gtk::Widget& { return t.panel(); },
        [](NetWorthControlsTest& t) {
          // Two is the count showAccounts seeded. A third account would mean the dismissal stored
          // "Never made".
          return pumpUntil([&] { return !t.sheetOpen(); }) && t.storedAccounts().size() == 2;
        }),
    {Row{.control = "Allocation tab",
         .prepare = accounts,
         .find = [](NetWorthControlsTest& t) -> Gtk::Widget& { return t.named("net_worth_tabs_1"); },
         .effect = "shows the allocation tab",
         .done = [](NetWorthControlsTest& t) { return tabShown(t, NetWorthScreen::kAllocation, "allocation_tab"); }},
     // By keyboard the tab bar is one stop, its selected segment; Right selects the next.
     Row{.control = "Allocation tab",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Right,
         .prepare = accounts,
         .find = [](NetWorthControlsTest& t) -> Gtk::Widget& { return t.named("net_worth_tabs_0"); },
         .effect = "Right from Accounts shows the allocation tab",
         .done = [](NetWorthControlsTest& t) { return tabShown(t, NetWorthScreen::kAllocation, "allocation_tab"); }},
     Row{.control = "Projections tab",
         .prepare = accounts,
         .find = [](NetWorthControlsTest& t) -> Gtk::Widget& { return t.named("net_worth_tabs_2"); },
         .effect = "shows the projections tab",
         .done =
             [](NetWorthControlsTest& t) { return tabShown(t, NetWorthScreen::kProjections, "projections_tab"); }},
     Row{.control = "Accounts tab",
         .prepare = [](NetWorthControlsTest& t) { t.showAllocation(); },
         .find = [](NetWorthControlsTest& t) -> Gtk::Widget& { return t.named("net_worth_tabs_0"); },
         .effect = "shows the accounts tab again",
         .done = [](NetWorthControlsTest& t) { return tabShown(t, NetWorthScreen::kAccounts, "accounts_tab"); }},
     Row{.control = "Accounts tab",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Left,
         .prepare = [](NetWorthControlsTest& t) { t.showAllocation(); },
         .find = [](NetWorthControlsTest& t) -> Gtk::Widget& { return t.named("net_worth_tabs_1"); },
         .effect = "Left from Allocation shows the accounts tab",
         .done = [](NetWorthControlsTest& t) { return tabShown(t, NetWorthScreen::kAccounts, "accounts_tab"); }}},
    byPointerAndKeys(Row{
        .control = "Add Account button",
        .prepare = accounts,
        .find = [](NetWorthControlsTest& t) -> Gtk::Widget& { return t.named("floating_add_button"); },
        .effect = "opens the add-account sheet with the focus on its name",
        .done =
            [](NetWorthControlsTest& t) {
              // Focus on the name entry of the new top route shows both that the sheet opened and
              // that it took focus.
              return pumpUntil([&] {
                auto* route = t.topRoute();
                auto* name = route ? WidgetFinder::findByName(*route, "account_name_entry") : nullptr;
                return name && name->has_focus();
              });
            }}),
    byPointerAndKeys(Row{
        .control = "Account tile",
        .prepare = accounts,
        .find = [](NetWorthControlsTest& t) -> Gtk::Widget& {
          // The press goes to the tile's body, not to the delete button on the same tile.
          return WidgetFinder::requireByName(t.tileOf("a"), "account_tile_body");
        },
        .effect = "selects the account and opens its page",
        .done =
            [](NetWorthControlsTest& t) {
              // Opening the detail page must also set the selected account id to "a".
              return pumpUntil([&] {
                return t.pageIndex() == page_index::kAccountDetail &&
                       t.container().read(selectedAccountIdProvider) == std::optional<std::string>("a");
              });
            }}),
    byPointerAndKeys(Row{
        .control = "Delete Account then Delete",
        .prepare = accounts,
        .find = [](NetWorthControlsTest& t) -> Gtk::Widget& {
          // The card's delete button. The check then looks for id "d" in the store.
          return WidgetFinder::requireByName(t.tileOf("d"), "account_delete");
        },
        .effect = "asks first; \"Delete\" removes the account from the store",
        .done = [](NetWorthControlsTest& t) {
          return t.confirmationAnswered("confirmation_delete") && storeHoldsCard(t, false);
        }}),
    byPointerAndKeys(Row{
        .control = "Delete Account then Cancel",
        .prepare = accounts,
        .find = [](NetWorthControlsTest& t) -> Gtk::Widget& {
          return WidgetFinder::requireByName(t.tileOf("d"), "account_delete");
        },
        .effect = "asks first; \"Cancel\" keeps the account",
        .done = [](NetWorthControlsTest& t) {
          // pumpPending lets queued work run before the store is read, so a removal arriving after
          // Cancel is not missed.
          return t.confirmationAnswered("confirmation_cancel") && pumpPending() && storeHoldsCard(t, true);
        }}),
    dropDownRow("Type", "account_type", "Savings (Bank Account)", "net_worth_account_type_menu"),
    dropDownRow("Currency", "account_currency", "USD", "net_worth_account_currency_menu"),
    byPointerAndKeys(Row{
        .control = "Create",
        .prepare =
            [](NetWorthControlsTest& t) {
              t.showSheet();
              // A name is set first, and the check looks for it among the stored accounts.
              dynamic_cast<LabeledTextField&>(t.inSheet("account_name")).setText("Savings pot");
            },
        .find = [](NetWorthControlsTest& t) -> Gtk::Widget& { return t.inSheet("create_account"); },
        .effect = "stores the account and closes the sheet",
        .done =
            [](NetWorthControlsTest& t) {
              return pumpUntil([&] {
                // The sheet must be closed as well as the account stored.
                if (t.sheetOpen()) return false;
                for (const auto& account : t.storedAccounts())
                  if (account.name() == "Savings pot") return true;
                return false;
              });
            }}),
    historyRow("Asset Allocation history", 0, "net_worth_asset_allocation_history_menu"),
    historyRow("Debt Allocation history", 1, "net_worth_debt_allocation_history_menu"),
});

}  // namespace net_worth_controls

// Every control of the net-worth page, its accounts and allocation tabs and
// its add-account sheet, pressed through the X server.
TEST_P(NetWorthControlsTest, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

// Each row of the table becomes one test case, named by controlRowName.
INSTANTIATE_TEST_SUITE_P(NetWorth, NetWorthControlsTest, ::testing::ValuesIn(net_worth_controls::kNetWorthControls),
                         controlRowName<NetWorthControlsTest>);

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// Tab from the name field must pass institution, type and currency, then reach the create button.
TEST_F(NetWorthControlsTest, TabWalksTheAddAccountSheetInReadingOrder) {
  showSheet();
  EXPECT_TRUE(tabWalksInOrder(window(), *topRoute(),
                              {"account_name", "account_institution", "account_type", "account_currency",
                               "create_account"}));
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// Tab walks the page's controls in reading order, on each of the two tabs,
// and Shift+Tab back.
TEST_F(NetWorthControlsTest, TabWalksTheAccountsAndAllocationTabsInReadingOrder) {
  showAccounts();
  // Reading order: the tab bar's single stop, then each tile's body and delete button, then the
  // floating add button.
  std::vector<Gtk::Widget*> order = {&named("net_worth_tabs_0")};
  for (const char* id : {"a", "d"}) {
    order.push_back(&WidgetFinder::requireByName(tileOf(id), "account_tile_body"));
    order.push_back(&WidgetFinder::requireByName(tileOf(id), "account_delete"));
  }
  order.push_back(&named("floating_add_button"));
  EXPECT_TRUE(tabWalksPageInOrder(window(), order)) << "the accounts tab";

  selectTab(NetWorthScreen::kAllocation);
  // Same wait as showAllocation: the history buttons' children must be mapped before they can take
  // focus.
  ASSERT_TRUE(pumpUntil([&] {
    const auto buttons = WidgetFinder::findAllByName(page(), "history_button");
    return buttons.size() == 2 && history(0).offered() && history(1).offered() &&
           history(0).get_children().front()->get_mapped() && history(1).get_children().front()->get_mapped();
  }));
  // On the allocation tab the bar's stop is segment 1, the selected one, followed by the two
  // history buttons.
  EXPECT_TRUE(tabWalksPageInOrder(window(), {&named("net_worth_tabs_1"), history(0).get_children().front(),
                                             history(1).get_children().front()}))
      << "the allocation tab";
}

}  // namespace vandrelle::testkit
