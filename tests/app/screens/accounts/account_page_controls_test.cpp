/*
 * Drives the account page with real input, one table row per control. The fixture class seeds the
 * screen world with an account of one kind (checking, broker, pension, equity), shows the page and
 * pumps the main loop until its data has loaded. Its helpers then look up widgets by name, either
 * on the page or in the route on top of the modal host. Each row names a control, a setup, how to
 * find its widget, the effect expected and a check, and the parametrized test runs the rows one by
 * one. Three tab-order tests follow that reuse the same setups.
 */
#include <gtkmm/button.h>

#include <string>
#include <vector>

#include "app/providers/providers.h"
#include "app/screens/accounts/account_detail_screen.h"
#include "app/screens/accounts/account_holdings_section.h"
#include "app/screens/accounts/account_page_body.h"
#include "app/screens/accounts/holding_row.h"
#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/shell/page_index.h"
#include "app/widgets/charts/net_worth_chart.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/segmented_choice.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/accounts/account_page_fixture.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// Each parameter is one control row. The setup methods below end in ASSERT_TRUE, so a failed wait
// returns early from them with a fatal failure recorded instead of throwing.
class AccountPageControlsTest : public AccountPageTest,
                                public ::testing::WithParamInterface<ControlRow<AccountPageControlsTest>> {
 public:
  // A checking account with two months of transactions: its rows and its
  // balance trend show.
  void showCash() {
    world_.seedAccount(account("c", "checking", 0));
    // Two transactions in two months (40 in, 10 out) give the list exactly two rows, so the Up and
    // Down rows have a second tile to move to.
    world_.seedTransactions(
        {ScreenWorld::transaction("nov", "c", 40, true, "Salary", "EUR", localDate(2026, 11, 2)),
         ScreenWorld::transaction("dec", "c", 10, false, "Groceries", "EUR", localDate(2026, 12, 2))});
    showPage(std::string("c"));
    ASSERT_TRUE(waitForAccount("c"));
    // The trend chart and both rows arrive asynchronously. Waiting for both keeps rows that read
    // builtTiles() or the trend from seeing an empty page.
    ASSERT_TRUE(pumpUntil([&] { return page_->page()->trend() && transactionRows() == 2; }));
  }
  void showBroker() {
    world_.seedAccount(account("b", "broker", 0));
    // One stock holding with id "s", which stockRow() looks up by that id. Its seeded 10 units are
    // what the dismiss row checks survived.
    world_.seedHolding(stock("s", "b"));
    showPage(std::string("b"));
    ASSERT_TRUE(waitForAccount("b"));
    // Holdings load after the account itself, so waitForAccount alone is not enough; the row must
    // exist before any row looks for its parts.
    ASSERT_TRUE(pumpUntil([&] { return stockRow() != nullptr; }));
  }
  void showBare() {
    // The balance of 120 is the stored value that a dismissed Update Balance sheet must leave
    // unchanged.
    world_.seedAccount(account("p", "pension", 120));
    showPage(std::string("p"));
    ASSERT_TRUE(waitForAccount("p"));
  }
  // The holding sheet of the stock, opened from its row.
  void showHoldingSheet() {
    showBroker();
    openSheetOf(*stockRow());
  }
  // The sheet of a flat, which is valued as a whole at a rate.
  void showFlatSheet() {
    world_.seedAccount(account("e", "equity", 0));
    // The flat's sheet is the one the currency drop-down and rate-period rows look into.
    world_.seedHolding(flat("f", "e"));
    showPage(std::string("e"));
    ASSERT_TRUE(waitForAccount("e"));
    HoldingRow* row = nullptr;
    // The lookup runs again on each pump because the section may not exist yet. The assignment
    // inside the lambda hands the found row out.
    ASSERT_TRUE(pumpUntil([&] {
      auto* section = dynamic_cast<AccountHoldingsSection*>(find("holdings_section"));
      return (row = section ? section->rowOf("f") : nullptr) != nullptr;
    }));
    openSheetOf(*row);
  }
  void openSheetOf(HoldingRow& row) {
    // The row's own open button opens the sheet, and a failed activation fails the setup.
    ASSERT_TRUE(WidgetFinder::activate(WidgetFinder::requireByName(row, "holding_open")));
    ASSERT_TRUE(pumpUntil([&] { return inTopRoute("holding_sheet") != nullptr; }));
    // Seeing the route is not enough: the setup also waits until waitUntilSheetIsUp reports the
    // sheet up on the modal host before any row presses into it.
    ASSERT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  }
  void showUpdateBalanceSheet() {
    showBare();
    pressAction();
    // On this pension page the floating action opens the update-balance sheet, and pressAction has
    // already waited for the new route.
    ASSERT_TRUE(inTopRoute("update_balance_sheet"));
  }

  HoldingRow* stockRow() {
    auto* section = dynamic_cast<AccountHoldingsSection*>(find("holdings_section"));
    // Null while the holdings section or the stock's row is not there yet, which is the condition
    // showBroker's wait polls.
    return section ? section->rowOf("s") : nullptr;
  }
  Gtk::Widget& named(const std::string& name) { return WidgetFinder::requireByName(*page_, name); }
  Gtk::Widget* inTopRoute(const std::string& name) {
    auto* top = world_.modalHost().topContent();
    // Null when no route is open, so callers can poll it before the sheet exists.
    return top ? WidgetFinder::findByName(*top, name) : nullptr;
  }
  Gtk::Widget& requireInTopRoute(const std::string& name) {
    // Pumps until the named widget shows in the top route and throws std::runtime_error otherwise.
    // A row's find step then fails with the name in its message instead of dereferencing null.
    if (!pumpUntil([&] { return inTopRoute(name) != nullptr; }))
      throw std::runtime_error("the route on top shows no \"" + name + "\"");
    return *inTopRoute(name);
  }
  LabeledDropDown& dropDownInTopRoute(const std::string& field) {
    // The name given belongs to a widget inside the labeled drop-down, so its parent is cast to
    // LabeledDropDown. A dynamic_cast on a reference throws std::bad_cast if the parent is
    // anything else.
    return dynamic_cast<LabeledDropDown&>(*requireInTopRoute(field).get_parent());
  }
  AccountDetailScreen& page() { return *page_; }
  Gtk::Window& window() { return world_.window(); }
  ProviderContainer& container() { return world_.container(); }
  // The number of routes stacked on the modal host; zero means every sheet and dialog has closed.
  std::size_t routes() { return world_.modalHost().depth(); }
  Gtk::Widget& panel() { return topPanelOf(world_.modalHost()); }
  using AccountPageTest::account;
  using AccountPageTest::builtTiles;
  using AccountPageTest::showPage;
  using AccountPageTest::waitForAccount;
  ScreenWorld& world() { return world_; }
  using AccountPageTest::holdingsOf;
  using AccountPageTest::storedAccount;

  bool confirmationAnswered(const std::string& answer) {
    Gtk::Widget& button = requireInTopRoute(answer);
    // Presses the answer the same way (pointer or keyboard) as the row under test, then waits
    // until no route is left open.
    return pressThroughX(window(), button, Press{.way = GetParam().by}) && pumpUntil([&] { return routes() == 0; });
  }
};

// Named, not anonymous: the unity build puts the screens' tables in one unit.
namespace account_page_controls {

using Test = AccountPageControlsTest;
using Row = ControlRow<Test>;

// Setups shared by several rows, as plain function pointers, which is the type actionRow's prepare
// takes.
void cash(Test& t) { t.showCash(); }
void broker(Test& t) { t.showBroker(); }

// The row must already exist, as showBroker ensures, because stockRow() can return null.
Gtk::Widget& stockPart(Test& t, const std::string& name) {
  return WidgetFinder::requireByName(*t.stockRow(), name);
}

// Reads the whole segmented control for its selected index. The rows themselves press the segments
// named rate_period_0 and rate_period_1.
SegmentedChoice& ratePeriod(Test& t) { return dynamic_cast<SegmentedChoice&>(t.requireInTopRoute("rate_period")); }

bool routeShows(Test& t, const std::string& name) {
  return pumpUntil([&] { return t.inTopRoute(name) != nullptr; });
}

// Builds the rows for the page's floating action button, found through the page. The check passes
// once the named route shows and, when also is given, once also holds; also is pumped until it
// does.
std::vector<Row> actionRow(const std::string& control, void (*prepare)(Test&), const std::string& opened,
                           std::function<bool(Test&)> also = nullptr) {
  return byPointerAndKeys(Row{
      .control = control,
      .prepare = prepare,
      .find = [](Test& t) -> Gtk::Widget& { return *t.page().actionButton(); },
      .effect = "opens \"" + opened + "\" for the shown account",
      .done = [opened, also](Test& t) { return routeShows(t, opened) && (!also || pumpUntil([&] { return also(t); })); }});
}

// Builds rows for a drop-down in the sheet on top. The check opens the menu and picks an entry
// other than the shown one, so a pick that changes nothing cannot pass.
std::vector<Row> holdingSheetDropDown(const std::string& control, void (*prepare)(Test&), const std::string& field) {
  return byPointerAndKeys(Row{
      .control = control,
      .prepare = prepare,
      .find = [field](Test& t) -> Gtk::Widget& { return t.requireInTopRoute(field); },
      .effect = "opens its menu; the entry picked is shown",
      .done = [field](Test& t) {
        LabeledDropDown& menu = t.dropDownInTopRoute(field);
        const auto entries = menu.entries();
        // If position 1 is shown it takes entry 0, otherwise entry 1. With position 0 shown that
        // is entries[1], and with position 3 shown it is also entries[1].
        const std::size_t other = menu.shownPosition() == 1u ? 0 : 1;
        // Fewer than two entries leave nothing to switch to, so the row fails. The menu's widget
        // name is passed only for pointer presses (for example holding_sheet_asset_class_menu) and
        // is empty for keys.
        return entries.size() > 1 &&
               dropDownPicks(t.window(), menu, entries[other], t.GetParam().by,
                             t.GetParam().by == PressBy::pointer ? "holding_sheet_" + field + "_menu" : "");
      }});
}

Gtk::Widget& panelOf(Test& t) { return t.panel(); }

// All rows in one list; each group or row below adds its rows in order.
const std::vector<Row> kAccountPageControls = joined<Test>({
    dismissRows<Test>(
        "Update Balance sheet",
        [](Test& t) {
          t.showUpdateBalanceSheet();
          // An edit is typed before dismissal so the check can tell a discarded edit from a saved
          // one. The stored balance must still be 120, not -250.
          dynamic_cast<LabeledTextField&>(t.requireInTopRoute("balance")).setText("-250");
        },
        [](Test& t) -> Gtk::Widget& { return dynamic_cast<LabeledTextField&>(t.requireInTopRoute("balance")).entry(); },
        panelOf, [](Test& t) { return pumpUntil([&] { return t.routes() == 0; }) && t.storedAccount("p").balance() == 120; }),
    dismissRows<Test>(
        "Holding sheet",
        [](Test& t) {
          t.showHoldingSheet();
          // Units are typed as 12 and then dismissed; the check wants the stored units to stay at
          // the seeded 10.
          dynamic_cast<LabeledTextField&>(t.requireInTopRoute("units")).setText("12");
        },
        [](Test& t) -> Gtk::Widget& { return dynamic_cast<LabeledTextField&>(t.requireInTopRoute("units")).entry(); },
        panelOf, [](Test& t) { return pumpUntil([&] { return t.routes() == 0; }) && t.holdingsOf("b").front().units() == 10; }),
    dismissRows<Test>(
        "Delete Holding confirmation",
        [](Test& t) {
          t.showBroker();
          ASSERT_TRUE(WidgetFinder::activate(stockPart(t, "holding_delete")));
          // Waits for the confirmation to be on top before the dismiss is tried.
          t.requireInTopRoute("confirmation_cancel");
        },
        [](Test& t) -> Gtk::Widget& { return t.requireInTopRoute("confirmation_cancel"); }, panelOf,
        [](Test& t) { return pumpUntil([&] { return t.routes() == 0; }) && pumpPending() && t.holdingsOf("b").size() == 1; }),
    byPointerAndKeys(Row{
        .control = "Back",
        .prepare = cash,
        .find = [](Test& t) -> Gtk::Widget& { return t.named("back_button"); },
        .effect = "leads to the net-worth page",
        .done =
            [](Test& t) {
              // Back is judged by the shell's current page index provider, since leaving the page
              // is the effect.
              return pumpUntil([&] { return t.container().read(currentIndexProvider) == page_index::kNetWorth; });
            }}),
    actionRow("Add Transaction", cash, "add_transaction",
              [](Test& t) {
                auto* panel = dynamic_cast<AddTransactionPanel*>(t.inTopRoute("add_transaction"));
                // The add-transaction form opens with the shown account "c" already set in its
                // draft.
                return panel && panel->form().draft().accountId == std::optional<std::string>("c");
              }),
    actionRow("Add Holding", broker, "holding_sheet"),
    actionRow("Add Liability",
              [](Test& t) {
                // A line of credit with balance -300; its action button opens the holding sheet,
                // just as a broker's does.
                t.world().seedAccount(Test::account("l", "line_of_credit", -300));
                t.showPage(std::string("l"));
                ASSERT_TRUE(t.waitForAccount("l"));
              },
              "holding_sheet"),
    actionRow("Update Balance", [](Test& t) { t.showBare(); }, "update_balance_sheet"),
    byPointerAndKeys(Row{
        .control = "Transaction row",
        .prepare = cash,
        .find = [](Test& t) -> Gtk::Widget& { return *t.builtTiles().front(); },
        .effect = "opens the edit sheet of the transaction",
        .done = [](Test& t) { return routeShows(t, "edit_transaction"); }}),
    {Row{.control = "Transactions Down",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Down,
         .prepare = cash,
         .find = [](Test& t) -> Gtk::Widget& { return *t.builtTiles().front(); },
         .effect = "moves the focus to the next transaction",
         .done = [](Test& t) { return pumpUntil([&] { return t.builtTiles().at(1)->has_focus(); }); }},
     Row{.control = "Transactions Up",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Up,
         .prepare = cash,
         .find = [](Test& t) -> Gtk::Widget& { return *t.builtTiles().at(1); },
         .effect = "moves the focus to the transaction above",
         .done = [](Test& t) { return pumpUntil([&] { return t.builtTiles().front()->has_focus(); }); }}},
    byPointerAndKeys(Row{
        .control = "Balance Trend chip 6M",
        .prepare = cash,
        .find = [](Test& t) -> Gtk::Widget& {
          // Each range chip is named range_chip_ plus its range inside the trend chart, and the
          // check reads the chart's range back as "6M".
          return WidgetFinder::requireByName(*t.page().page()->trend(), "range_chip_6M");
        },
        .effect = "shows the last six months",
        .done = [](Test& t) { return pumpUntil([&] { return t.page().page()->trend()->range() == "6M"; }); }}),
    byPointerAndKeys(Row{
        .control = "Holding row",
        .prepare = broker,
        .find = [](Test& t) -> Gtk::Widget& { return stockPart(t, "holding_open"); },
        .effect = "opens the holding sheet on that holding",
        .done = [](Test& t) { return routeShows(t, "holding_sheet"); }}),
    byPointerAndKeys(Row{
        .control = "Value History",
        .prepare = broker,
        .find = [](Test& t) -> Gtk::Widget& { return stockPart(t, "holding_history"); },
        .effect = "opens the holding's value history",
        .done = [](Test& t) { return routeShows(t, "snapshot_manager"); }}),
    byPointerAndKeys(Row{
        .control = "Delete Holding then Delete",
        .prepare = broker,
        .find = [](Test& t) -> Gtk::Widget& { return stockPart(t, "holding_delete"); },
        .effect = "asks first; \"Delete\" removes the holding",
        .done =
            [](Test& t) {
              // Delete answered: the holdings of "b" must become empty once the dialog is gone.
              return t.confirmationAnswered("confirmation_delete") &&
                     pumpUntil([&] { return t.holdingsOf("b").empty(); });
            }}),
    byPointerAndKeys(Row{
        .control = "Delete Holding then Cancel",
        .prepare = broker,
        .find = [](Test& t) -> Gtk::Widget& { return stockPart(t, "holding_delete"); },
        .effect = "asks first; \"Cancel\" keeps the holding",
        .done =
            [](Test& t) {
              // Cancel answered: after pending work is flushed, the single seeded holding is still
              // stored.
              return t.confirmationAnswered("confirmation_cancel") && pumpPending() && t.holdingsOf("b").size() == 1;
            }}),
    {Row{.control = "Holding row swipe",
         .prepare = broker,
         .find = [](Test& t) -> Gtk::Widget& { return *t.stockRow(); },
         .effect = "a drag from the end edge asks first; \"Delete\" removes the holding",
         .done =
             [](Test& t) {
               // The swipe must raise the confirmation dialog first, and only then is Delete
               // pressed.
               return routeShows(t, "confirmation_dialog") && t.confirmationAnswered("confirmation_delete") &&
                      pumpUntil([&] { return t.holdingsOf("b").empty(); });
             },
         .gesture =
             [](Test&, Gtk::Widget& row) {
               // Drags across the row at half its height, from 10 pixels short of its end edge to
               // a fifth of its width. For a 400 by 60 row that runs from x 390 to x 80 at y 30.
               const int width = row.get_allocated_width(), middle = row.get_allocated_height() / 2;
               dragWithPointer(row, width - 10, middle, width / 5, middle, 12);
             }}},
    byPointerAndKeys(Row{
        .control = "Save Balance",
        .prepare =
            [](Test& t) {
              t.showUpdateBalanceSheet();
              // -250 is typed into the balance field, and Save must write that value in place of
              // the seeded 120.
              dynamic_cast<LabeledTextField&>(t.requireInTopRoute("balance")).setText("-250");
            },
        .find = [](Test& t) -> Gtk::Widget& { return t.requireInTopRoute("save_balance_button"); },
        .effect = "stores the balance and closes the sheet",
        .done =
            [](Test& t) { return pumpUntil([&] { return t.routes() == 0 && t.storedAccount("p").balance() == -250; }); }}),
    holdingSheetDropDown("Asset class", [](Test& t) { t.showHoldingSheet(); }, "asset_class"),
    holdingSheetDropDown("Holding currency", [](Test& t) { t.showFlatSheet(); }, "currency"),
    {Row{.control = "Rate period Monthly",
         .prepare = [](Test& t) { t.showFlatSheet(); },
         .find = [](Test& t) -> Gtk::Widget& { return t.requireInTopRoute("rate_period_1"); },
         .effect = "makes the rate monthly",
         .done = [](Test& t) { return pumpUntil([&] { return ratePeriod(t).selected() == 1; }); }},
     // One Tab stop, the selected segment; Right selects the next.
     Row{.control = "Rate period Monthly",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Right,
         .prepare = [](Test& t) { t.showFlatSheet(); },
         .find = [](Test& t) -> Gtk::Widget& { return t.requireInTopRoute("rate_period_0"); },
         .effect = "Right from \"Annual\" makes the rate monthly",
         .done = [](Test& t) { return pumpUntil([&] { return ratePeriod(t).selected() == 1; }); }}},
    byPointerAndKeys(Row{
        .control = "Holding Save",
        .prepare =
            [](Test& t) {
              t.showHoldingSheet();
              // The units change from the seeded 10 to 12 before Save.
              dynamic_cast<LabeledTextField&>(t.requireInTopRoute("units")).setText("12");
            },
        .find = [](Test& t) -> Gtk::Widget& { return t.requireInTopRoute("save_button"); },
        .effect = "stores the holding's new units and closes the sheet",
        .done =
            [](Test& t) {
              return pumpUntil([&] {
                const auto holdings = t.holdingsOf("b");
                // The holding count stays 1, so Save must update the stock and not add a second
                // one.
                return t.routes() == 0 && holdings.size() == 1 && holdings.front().units() == 12;
              });
            }}),
});

}  // namespace account_page_controls

// Every control of the account page, its update-balance sheet and the
// holding sheet it opens, pressed through the X server.
TEST_P(AccountPageControlsTest, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

// One test per table row, each run by the AnswersRealInput body.
INSTANTIATE_TEST_SUITE_P(AccountPage, AccountPageControlsTest,
                         ::testing::ValuesIn(account_page_controls::kAccountPageControls),
                         controlRowName<AccountPageControlsTest>);

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

TEST_F(AccountPageControlsTest, TabWalksTheUpdateBalanceSheetInReadingOrder) {
  showUpdateBalanceSheet();
  // The sheet has two stops: the balance field, then the save button.
  EXPECT_TRUE(tabWalksInOrder(window(), topRoute(), {"balance", "save_balance_button"}));
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// Tab walks the page's controls in reading order, and Shift+Tab back.
TEST_F(AccountPageControlsTest, TabWalksThePageInReadingOrder) {
  showCash();
  NetWorthChart& trend = *page().page()->trend();
  // The expected order is the back button, each trend range chip in kRanges order, each built
  // transaction tile, then the floating action button.
  std::vector<Gtk::Widget*> order = {&named("back_button")};
  for (const char* range : NetWorthChart::kRanges)
    order.push_back(&WidgetFinder::requireByName(trend, std::string("range_chip_") + range));
  for (TransactionTile* tile : builtTiles()) order.push_back(tile);
  order.push_back(page().actionButton());
  EXPECT_TRUE(tabWalksPageInOrder(window(), order)) << "a cash account";
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// The holding sheet of a stock: Tab walks it from the field it opens on (the
// asset class at the top), in the order its fields stand on screen, and
// Shift+Tab back.
TEST_F(AccountPageControlsTest, TabWalksTheHoldingSheetInReadingOrder) {
  showHoldingSheet();
  const std::vector<std::string> order = {"asset_class", "symbol", "name", "units", "value", "date_row", "save_button"};
  EXPECT_TRUE(tabWalksInOrder(window(), topRoute(), order));
  std::vector<Gtk::Widget*> placed;
  for (const auto& name : order) placed.push_back(&requireInTopRoute(name));
  // The same widgets must also stand on screen in reading order, so that focus order and layout
  // agree.
  EXPECT_TRUE(standInReadingOrder(window(), placed));
}

}  // namespace vandrelle::testkit
