/*
 * End-to-end tests of the net-worth screen and its Accounts and Allocation tabs, each shown in the
 * screen world with its store. The tests act through the fixture's helpers, real keystrokes sent
 * through the X server, clicks and grabbed screen pixels. They then check the widgets, the rows
 * the store holds, and the colours and sizes actually drawn. NetWorthScreenTest adds reads for
 * drop-down entries, the add button, drawn palette colours and single stored accounts. Several
 * tests hold the store or the exchange rates to catch a widget in its loading state.
 */
#include "app/screens/net_worth/net_worth_screen.h"

#include <pango/pango-font.h>

#include <algorithm>
#include <cmath>

#include "app/widgets/theme_host.h"
#include "app/models/currency.h"
#include "app/shell/page_index.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/accounts/account_detail_screen.h"
#include "app/screens/net_worth/accounts_tab.h"
#include "app/screens/net_worth/allocation_tab.h"
#include "app/widgets/charts/asset_class_allocation_chart.h"
#include "app/widgets/charts/debt_allocation_chart.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/responsive_columns.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/net_worth/net_worth_page_fixture.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/drop_down_choice.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class NetWorthScreenTest : public NetWorthPageTest {
 protected:
  // Reads the entries from the LabeledDropDown that parents the named combo, the same route
  // chooseShown uses to pick one.
  static std::vector<std::string> entriesOf(Gtk::Widget& root, const std::string& field) {
    return dynamic_cast<LabeledDropDown&>(*WidgetFinder::requireByName(root, field).get_parent()).entries();
  }
  bool hasAddButton() { return WidgetFinder::findByName(*page_, "floating_add_button") != nullptr; }
  // Whether the label is drawn in that colour of the palette on screen.
  static bool drawnIn(Gtk::Label& label, Color AppThemeColors::*colour) {
    // Compares the colour the style context resolves for the label's current state with a palette
    // member reached through a pointer-to-member. Each of red, green and blue must be within 0.01,
    // and alpha is not compared.
    const Gdk::RGBA shown = label.get_style_context()->get_color(label.get_state_flags());
    const Color expected = ThemeHost::instance().colors().*colour;
    return std::abs(shown.get_red() - expected.r()) < 0.01 && std::abs(shown.get_green() - expected.g()) < 0.01 &&
           std::abs(shown.get_blue() - expected.b()) < 0.01;
  }
  Account storedAccount(const std::string& id) {
    for (const auto& account : storedAccounts())
      if (account.id() == id) return account;
    throw std::runtime_error("no stored account " + id);
  }
};

TEST_F(NetWorthScreenTest, ShowsTheTitleTheTabsAndTheEmptyCard) {
  auto& page = showPage();
  EXPECT_EQ("Net Worth", WidgetFinder::labelText(page, "page_title"));
  EXPECT_EQ("See everything you own and owe, plus how your investments are allocated.",
            WidgetFinder::labelText(page, "net_worth_subtitle"));
  const char* tabs[] = {"Accounts", "Allocation", "Projections"};
  for (int i = 0; i < 3; ++i) {
    auto& pill = WidgetFinder::requireByName(page, "net_worth_tabs_" + std::to_string(i));
    EXPECT_EQ(tabs[i], WidgetFinder::labelText(pill));
    EXPECT_EQ(tabs[i], pill.get_accessible()->get_name());
  }
  EXPECT_EQ(NetWorthScreen::kAccounts, page.selectedTab());
  EXPECT_EQ("Accounts", WidgetFinder::labelText(page, "accounts_heading"));
  // The empty card appears only after the first accounts read answers, so it is waited for rather
  // than expected at once.
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(page, "accounts_empty_card") != nullptr; }));
  EXPECT_EQ("No accounts yet", WidgetFinder::labelText(page, "accounts_empty_title"));
  EXPECT_EQ("Tap + to add your first account", WidgetFinder::labelText(page, "accounts_empty_hint"));
  EXPECT_EQ("Add Account", WidgetFinder::requireByName(page, "floating_add_button").get_accessible()->get_name());
}

TEST_F(NetWorthScreenTest, ASpinnerWhileTheAccountsLoadAndTheErrorWhenTheyFail) {
  world_.seedAccount(ScreenWorld::account("a"));
  // Holding the store before the page is built keeps its first read pending, so the list can be
  // caught on its loading face with the spinner showing.
  auto release = holdTheStore();
  auto& page = showPage();
  auto& list = dynamic_cast<AsyncSectionFrame&>(WidgetFinder::requireByName(page, "accounts_list"));
  EXPECT_EQ(AsyncSectionFrame::Face::loading, list.face());
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(list, "async_spinner")));
  release.set_value();
  ASSERT_TRUE(waitForTiles(1));

  // A balance no read can take: the accounts stream fails.
  execute("UPDATE accounts SET balance = 'not a number'");
  // The update makes the accounts stream emit again and fail. The error label must start with
  // "Error: " and carry some message after it.
  ASSERT_TRUE(pumpUntil([&] { return list.face() == AsyncSectionFrame::Face::error; }));
  const std::string error = WidgetFinder::labelText(list, "async_error");
  EXPECT_TRUE(error.starts_with("Error: ")) << error;
  EXPECT_GT(error.size(), std::string("Error: ").size());
}

TEST_F(NetWorthScreenTest, CreateWritesTheAccountItsSnapshotAndShowsItsTile) {
  showPage();
  auto& sheet = openSheet();
  EXPECT_EQ("Add Account", WidgetFinder::labelText(*world_.modalHost().topContent(), "sheet_title"));
  fill(sheet, "Main", "", "Savings (Bank Account)", "USD");
  // The id is read before create because the sheet is destroyed once the write succeeds.
  const std::string id = sheet.accountId();
  create(sheet);
  EXPECT_FALSE(sheetOpen());

  const auto stored = storedAccounts();
  ASSERT_EQ(1u, stored.size());
  const Account& account = stored.front();
  EXPECT_EQ(id, account.id());
  EXPECT_EQ(36u, account.id().size());
  EXPECT_EQ("Main", account.name());
  EXPECT_EQ("savings", account.type());
  EXPECT_EQ("cash", account.assetClass());
  EXPECT_EQ(0, account.balance());
  EXPECT_EQ("USD", account.currency());
  EXPECT_EQ("", account.institution());
  EXPECT_EQ("global", account.region());
  EXPECT_EQ("", account.countryCode());
  EXPECT_EQ(0, account.targetAllocationPct());
  EXPECT_FALSE(account.lastSynced());
  // Alongside the account, exactly one snapshot row with source 'manual' must exist for the new
  // id.
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM account_snapshots WHERE account_id = '" + id +
                         "' AND source = 'manual' AND month = '2026-12'"));

  ASSERT_TRUE(waitForTiles(1));
  auto& tile = tileOf(id);
  EXPECT_EQ("Main", WidgetFinder::labelText(tile, "account_name"));
  EXPECT_EQ(" \u2022 Savings \u2022 USD", WidgetFinder::labelText(tile, "account_subtitle"));
  EXPECT_EQ("$0.00", tile.balance().get_text());
  // A zero balance is drawn in the success colour, the same as a gain.
  EXPECT_TRUE(drawnIn(tile.balance(), &AppThemeColors::success));
  EXPECT_EQ(0xE2EBu, tile.badge().codePoint());
}

// The keyboard alone, through the X server: Tab reaches "+", Space opens the
// sheet on its name, Enter creates.
TEST_F(NetWorthScreenTest, TheKeyboardAloneAddsAnAccount) {
  showPage();
  Gtk::Window& window = world_.window();
  Gtk::Widget& add = WidgetFinder::requireByName(*page_, "floating_add_button");
  ASSERT_TRUE(waitUntilOnScreen(add));
  // Tabs at most 40 times until "+" holds the focus. Each press must move the focus somewhere new,
  // so a focus trap fails at the widget it sticks on rather than running out the loop.
  for (int tabs = 0; tabs < 40 && !add.is_focus(); ++tabs) {
    Gtk::Widget* was = window.get_focus();
    pressKeyThroughX(window, GDK_KEY_Tab);
    ASSERT_TRUE(pumpUntil([&] { return window.get_focus() != was; }))
        << "Tab moves the focus on from "
        << (was ? std::string(was->get_name()) : std::string("nothing"));
  }
  ASSERT_TRUE(add.is_focus()) << "Tab reaches \"+\"";
  pressKeyThroughX(window, GDK_KEY_space);
  ASSERT_TRUE(pumpUntil([&] { return sheetOpen(); }));
  auto& sheet =
      dynamic_cast<AddAccountPanel&>(WidgetFinder::requireByName(*world_.modalHost().topContent(), "add_account"));
  auto& name = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "account_name"));
  ASSERT_TRUE(pumpUntil([&] { return name.entry().is_focus(); })) << "the sheet opens on its name";
  // The letters go through the X server as real key events, so the check below waits until the
  // entry's text has caught up.
  typeThroughX(window, "Main");
  ASSERT_TRUE(pumpUntil([&] { return name.text() == "Main"; }));
  pressKeyThroughX(window, GDK_KEY_Return);
  ASSERT_TRUE(pumpUntil([&] { return !sheetOpen(); }));
  ASSERT_TRUE(pumpUntil([&] { return storedAccounts().size() == 1; }));
  EXPECT_EQ("Main", storedAccounts().front().name());
}

TEST_F(NetWorthScreenTest, EachTypeIsWrittenWithItsAssetClass) {
  struct Case {
    const char* menuText;
    const char* type;
    const char* assetClass;
    const char* subtitle;
  };
  const Case cases[] = {
      {"Broker (Stocks, Bonds, Cryptos)", "broker", "equity", "Bank \u2022 Broker \u2022 EUR"},
      {"Equity (Real Estate, Private Equity)", "equity", "equity", "Bank \u2022 Equity \u2022 EUR"},
      {"Line of Credit (Credit Card, Loan)", "line_of_credit", "debt", "Bank \u2022 Line_of_credit \u2022 EUR"},
      {"Checking (Bank Account)", "checking", "cash", "Bank \u2022 Checking \u2022 EUR"},
  };
  showPage();
  // One page is reused for every case, so the tile count grows by one each round and waitForTiles
  // is given the running total.
  std::size_t made = 0;
  for (const auto& c : cases) {
    auto& sheet = openSheet();
    // The account's name is its type string, which keeps each tile easy to tell apart in the
    // failure messages.
    fill(sheet, c.type, "Bank", c.menuText, "EUR");
    const std::string id = sheet.accountId();
    create(sheet);
    ASSERT_TRUE(waitForTiles(++made)) << c.type;
    const Account stored = storedAccount(id);
    EXPECT_EQ(c.type, stored.type());
    EXPECT_EQ(c.assetClass, stored.assetClass()) << c.type;
    EXPECT_EQ(c.subtitle, WidgetFinder::labelText(tileOf(id), "account_subtitle"));
  }
}

TEST_F(NetWorthScreenTest, AnEmptyNameCreatesNothingSpacesDoAndTheSheetOpensOnItsDefaults) {
  showPage();
  auto& sheet = openSheet();
  EXPECT_EQ("Checking (Bank Account)", shownEntry(sheet, "account_type"));
  EXPECT_EQ("EUR", shownEntry(sheet, "account_currency"));
  EXPECT_EQ(Currency::sheetCodes(), entriesOf(sheet, "account_currency"));
  EXPECT_EQ(5u, entriesOf(sheet, "account_type").size());
  EXPECT_EQ("Account Name", WidgetFinder::requireByName(sheet, "account_name_entry").get_accessible()->get_name());
  EXPECT_EQ("Institution", WidgetFinder::labelText(sheet, "account_institution_label"));

  // The empty-name create must write nothing and leave the same sheet up, which is then reused for
  // the spaces-only name.
  fill(sheet, "", "Bank", "Savings (Bank Account)", "GBP");
  create(sheet);
  EXPECT_TRUE(sheetOpen());
  EXPECT_TRUE(storedAccounts().empty());

  fill(sheet, "   ", "Bank", "Savings (Bank Account)", "GBP");
  const std::string firstId = sheet.accountId();  // the sheet is gone once the create succeeds
  create(sheet);
  EXPECT_FALSE(sheetOpen());
  const auto stored = storedAccounts();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("   ", stored.front().name());
  EXPECT_EQ("GBP", stored.front().currency());

  auto& again = openSheet();
  EXPECT_EQ("", dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(again, "account_name_entry")).get_text());
  EXPECT_EQ("", dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(again, "account_institution_entry")).get_text());
  EXPECT_EQ("Checking (Bank Account)", shownEntry(again, "account_type"));
  EXPECT_EQ("EUR", shownEntry(again, "account_currency"));
  // A reopened sheet starts from its defaults and carries a new account id.
  EXPECT_NE(firstId, again.accountId());
}

TEST_F(NetWorthScreenTest, EnterInTheNameFieldCreates) {
  showPage();
  auto& sheet = openSheet();
  fill(sheet, "Keyboard", "Bank");
  dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(sheet, "account_name_entry")).activate();
  ASSERT_TRUE(pumpUntil([&] { return !sheetOpen(); }));
  ASSERT_EQ(1u, storedAccounts().size());
}

TEST_F(NetWorthScreenTest, AFailedCreateKeepsTheSheetAndAnotherCreateWritesOneAccount) {
  showPage();
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(*page_, "accounts_empty_card") != nullptr; }));
  int invalidations = 0;
  // Counts the notifications budgetsProvider sends. After its first value has loaded the counter
  // is reset, so only changes caused by the create are counted.
  ScopedConnection budgets = world_.container().watch(budgetsProvider, [&] { ++invalidations; });
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(budgetsProvider).hasValue(); }));
  invalidations = 0;
  auto& sheet = openSheet();
  fill(sheet, "Main", "Bank");
  // A TEMP trigger exists only on the connection that made it, which is why it goes through the
  // store's own connection. RAISE(ABORT) makes the account insert fail.
  execute("CREATE TEMP TRIGGER account_insert_fails BEFORE INSERT ON main.accounts "
          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  create(sheet);
  EXPECT_TRUE(sheetOpen());
  EXPECT_FALSE(world_.snackBarHost().current());
  EXPECT_EQ(0, invalidations) << "a failed create invalidates nothing";
  EXPECT_TRUE(storedAccounts().empty());

  execute("DROP TRIGGER account_insert_fails");
  // Retrying on the same sheet after the trigger is dropped must store the account under the id
  // that sheet already held.
  const std::string id = sheet.accountId();  // the sheet is gone once the create succeeds
  create(sheet);
  EXPECT_FALSE(sheetOpen());
  const auto stored = storedAccounts();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(id, stored.front().id());
}

TEST_F(NetWorthScreenTest, DeleteAsksFirstAndOnlyDeleteRemovesTheAccountAndItsRows) {
  world_.seedAccount(Account({.id = "a", .name = "Main", .type = "checking", .currency = "EUR"}));
  world_.seedAccount(Account({.id = "b", .name = "Other", .type = "checking", .currency = "EUR"}));
  // Account a gets a transaction, a holding and a recurring entry. Account b keeps a transaction
  // of its own, so the delete can be shown to touch only a's rows.
  world_.seedTransactions({ScreenWorld::transaction("t1", "a", 5, true), ScreenWorld::transaction("t2", "b", 7, true)});
  execute("INSERT INTO investment_holdings (id, account_id, symbol, name) VALUES ('h1', 'a', 'X', 'X')");
  execute("INSERT INTO recurring_transactions (id, account_id, amount, description, category, currency, frequency, "
          "next_date) VALUES ('s1', 'a', 3, 'Gym', 'Health', 'EUR', 'monthly', '2027-01-01T00:00:00.000')");
  showPage();
  ASSERT_TRUE(waitForTiles(2));
  auto& bin = WidgetFinder::requireByName(tileOf("a"), "account_delete");
  EXPECT_EQ("Delete Account Main", std::string(bin.get_accessible()->get_name()));
  EXPECT_EQ("Delete Account", std::string(bin.get_tooltip_text()));

  auto& dialog = askToDelete("a");
  EXPECT_EQ("Delete Account", WidgetFinder::labelText(dialog, "confirmation_title"));
  EXPECT_EQ("Are you sure you want to delete Main? All transactions and holdings will be deleted.",
            WidgetFinder::labelText(dialog, "confirmation_message"));
  ASSERT_TRUE(WidgetFinder::activate(dialog, "confirmation_cancel"));
  // Until the closed route's scrim is gone too, so the click below lands on the new one.
  ASSERT_TRUE(waitUntilNoRoute());
  EXPECT_EQ(2u, storedAccounts().size());

  askToDelete("a");
  auto& scrim = WidgetFinder::requireByName(world_.modalHost(), "modal_scrim");
  ASSERT_TRUE(waitUntilOnScreen(scrim));
  // Clicks the scrim near its corner. Like Cancel and Escape, dismissing this way must close the
  // dialog and keep both accounts.
  WidgetFinder::clickAt(scrim, 5, 5);
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
  // Lets anything the dismissal queued run before the accounts are counted, so a late delete would
  // be seen.
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(2u, storedAccounts().size());
  askToDelete("a");
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(2u, storedAccounts().size());
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM investment_holdings"));

  // The snapshot count is taken before the delete to show that removing the account leaves its
  // snapshots as they were.
  const auto snapshotsBefore = countRows("SELECT COUNT(*) AS count FROM account_snapshots WHERE account_id = 'a'");
  ASSERT_TRUE(WidgetFinder::activate(askToDelete("a"), "confirmation_delete"));
  ASSERT_TRUE(waitForTiles(1));
  EXPECT_EQ("b", tiles().front()->accountId());
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM accounts WHERE id = 'a'"));
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM transactions WHERE account_id = 'a'"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM transactions WHERE account_id = 'b'"));
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM investment_holdings"));
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM recurring_transactions"));
  EXPECT_GE(snapshotsBefore, 1);
  EXPECT_EQ(snapshotsBefore, countRows("SELECT COUNT(*) AS count FROM account_snapshots WHERE account_id = 'a'"));
}

TEST_F(NetWorthScreenTest, ATileTapSelectsItsAccountAndOpensTheAccountPage) {
  world_.seedAccount(Account({.id = "a", .name = "Main", .type = "checking", .currency = "EUR"}));
  showPage();
  ASSERT_TRUE(waitForTiles(1));
  // The shell is first put on the net-worth index so that the tile tap changes it. The watcher
  // logs the selected id together with the index on each change. A single entry with "a" proves
  // the selection was already set when the index moved, and that the index moved once.
  showPageIndex(world_.container(), page_index::kNetWorth);
  std::vector<std::string> seen;
  ScopedConnection index = world_.container().watch(currentIndexProvider, [&] {
    const auto& selected = world_.container().read(selectedAccountIdProvider);
    seen.push_back(selected.value_or("none") + " " + std::to_string(world_.container().read(currentIndexProvider)));
  });
  ASSERT_TRUE(WidgetFinder::activate(tileOf("a"), "account_tile_body"));
  EXPECT_EQ((std::vector<std::string>{"a 3"}), seen) << "the account is selected before the page changes";
}

TEST_F(NetWorthScreenTest, TileNamesKeepTheirSizeOnceAnAccountPageWasMade) {
  world_.seedAccount(Account({.id = "a", .name = "Main", .type = "checking", .currency = "EUR"}));
  showPage();
  ASSERT_TRUE(waitForTiles(1));
  // Made after the tiles, as a person opens an account after the list: its
  // style rules, added to the screen's, come last.
  auto* accountPage = Gtk::manage(new AccountDetailScreen(world_.context()));
  // Waits a frame so the style rules the account page added have been applied before the font is
  // read.
  ASSERT_TRUE(waitForNextFrame(*page_));
  const auto font = WidgetFinder::requireByName(tileOf("a"), "account_name").get_style_context()->get_font();
  EXPECT_EQ(Pango::WEIGHT_SEMIBOLD, font.get_weight());
  // 16 px at 96 dpi is 16 × 72 / 96 = 12 pt; Pango's size is divided by PANGO_SCALE to compare in
  // points.
  EXPECT_DOUBLE_EQ(16.0 * 72 / 96, static_cast<double>(font.get_size()) / PANGO_SCALE) << "16 px";
  // The managed widget was never added to a container, so it has to be deleted here.
  delete accountPage;
}

TEST_F(NetWorthScreenTest, BalancesShowTheirOwnSymbolAndColourBySign) {
  world_.seedAccount(Account({.id = "neg", .name = "Card", .type = "line_of_credit", .balance = -0.5, .currency = "USD"}));
  world_.seedAccount(Account({.id = "zero", .name = "Pot", .type = "savings", .balance = 0, .currency = "GBP"}));
  // "crypto" is not a menu type, so its tile gets the same default icon as a broker.
  world_.seedAccount(Account({.id = "odd", .name = "Odd", .type = "crypto", .balance = 1234567.5, .currency = "EUR"}));
  showPage();
  ASSERT_TRUE(waitForTiles(3));
  EXPECT_EQ("$-0.50", tileOf("neg").balance().get_text());
  EXPECT_TRUE(drawnIn(tileOf("neg").balance(), &AppThemeColors::danger));
  EXPECT_EQ("\u00a30.00", tileOf("zero").balance().get_text());
  EXPECT_TRUE(drawnIn(tileOf("zero").balance(), &AppThemeColors::success));
  EXPECT_EQ("\u20ac1234567.50", tileOf("odd").balance().get_text());
  EXPECT_EQ(0xE870u, tileOf("neg").badge().codePoint());
  EXPECT_EQ(0xE8E5u, tileOf("odd").badge().codePoint());
  // Listed by name.
  std::vector<std::string> order;
  for (AccountTile* tile : tiles()) order.push_back(tile->accountId());
  // Sorted by name, the tiles run Card, Odd, Pot, which gives the ids neg, odd, zero.
  EXPECT_EQ((std::vector<std::string>{"neg", "odd", "zero"}), order);
}

// A screen reader reads the tile as one name: each visible text once, with
// no empty institution left as a stray separator.
TEST_F(NetWorthScreenTest, ATilesAccessibleNameHoldsItsVisibleTextsOnce) {
  world_.seedAccount(Account({.id = "plain", .name = "Broker", .type = "broker", .currency = "EUR"}));
  world_.seedAccount(
      Account({.id = "bank", .name = "Main", .type = "checking", .balance = 12.5, .currency = "USD", .institution = "Bank"}));
  showPage();
  ASSERT_TRUE(waitForTiles(2));
  auto nameOf = [&](const std::string& id) {
    return std::string(WidgetFinder::requireByName(tileOf(id), "account_tile_body").get_accessible()->get_name());
  };
  // The broker account has no institution, so its spoken name carries no empty part and no stray
  // separator before the type.
  EXPECT_EQ("Broker, Broker \u2022 EUR, \u20ac0.00", nameOf("plain"));
  EXPECT_EQ("Main, Bank \u2022 Checking \u2022 USD, $12.50", nameOf("bank"));
}

TEST_F(NetWorthScreenTest, OnlyTheAccountsTabHasTheAddButtonAndOnlyTheSelectedTabIsBuilt) {
  showPage();
  // Only the selected tab's widgets exist at any time: switching tabs removes the previous tab's
  // tree, along with the add button when leaving Accounts.
  EXPECT_TRUE(hasAddButton());
  selectTab(NetWorthScreen::kAllocation);
  EXPECT_FALSE(hasAddButton());
  EXPECT_NE(nullptr, WidgetFinder::findByName(*page_, "allocation_tab"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(*page_, "accounts_tab"));
  selectTab(NetWorthScreen::kProjections);
  EXPECT_FALSE(hasAddButton());
  EXPECT_EQ(nullptr, WidgetFinder::findByName(*page_, "allocation_tab"));
  selectTab(NetWorthScreen::kAccounts);
  EXPECT_TRUE(hasAddButton());
  EXPECT_NE(nullptr, WidgetFinder::findByName(*page_, "accounts_tab"));

  selectTab(NetWorthScreen::kAllocation);
  // A page built after Allocation was chosen on the old one still opens on Accounts.
  auto& again = showPage();
  EXPECT_EQ(NetWorthScreen::kAccounts, again.selectedTab()) << "a new page opens on Accounts";
}

TEST_F(NetWorthScreenTest, TilesStandOnePerRowUpTo700AndTwoBeyond) {
  for (const char* id : {"a", "b", "c"}) world_.seedAccount(ScreenWorld::account(id));
  // The tab is shown on its own, without the page, at each side of the breakpoint: 700 px gives
  // one column and 701 px gives two.
  for (const auto& [width, columns] : {std::pair{700, 1}, std::pair{701, 2}}) {
    auto* tab = Gtk::manage(new AccountsTab(world_.context()));
    world_.show(*tab, width);
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findAllByName(*tab, "account_tile").size() == 3; }));
    ASSERT_TRUE(waitForNextFrame(*tab));
    auto& grid = dynamic_cast<ResponsiveColumns&>(WidgetFinder::requireByName(*tab, "accounts_columns"));
    EXPECT_EQ(columns, grid.columns()) << width;
    const auto shown = WidgetFinder::findAllByName(*tab, "account_tile");
    // With two columns each tile gets half of what is left after the gap, using integer division;
    // at 701 px that is (701 − kTileGap) / 2.
    const int expectedWidth = columns == 2 ? (width - AccountsTab::kTileGap) / 2 : width;
    EXPECT_EQ(expectedWidth, shown[0]->get_allocated_width()) << width;
    int x = 0, y0 = 0, y1 = 0;
    shown[0]->translate_coordinates(*tab, 0, 0, x, y0);
    shown[1]->translate_coordinates(*tab, 0, 0, x, y1);
    // The first two tiles share a row only when there are two columns.
    EXPECT_EQ(columns == 2, y0 == y1) << width;
  }
}

// The add button's shadow reaches past the button; leaving the Accounts
// tab takes the button away, and with it every pixel of its shadow.
TEST_F(NetWorthScreenTest, LeavingTheAccountsTabLeavesNothingOfTheAddButtonsShadow) {
  auto& page = showPage();
  auto& button = WidgetFinder::requireByName(page, "floating_add_button");
  ASSERT_TRUE(waitForNextFrame(page));
  int x = 0, y = 0;
  ASSERT_TRUE(button.translate_coordinates(page, 0, 0, x, y));
  const Gtk::Allocation place = button.get_allocation(), clip = button.get_clip();
  // The shadow is where the button's clip reaches past its allocation, moved into page
  // coordinates. For example, a clip x of 90 with an allocation x of 100, for a button at page x
  // 300, puts the shadow at x 290.
  const Gdk::Rectangle shadow(x + clip.get_x() - place.get_x(), y + clip.get_y() - place.get_y(), clip.get_width(),
                              clip.get_height());
  grabFromScreen(page, "net_worth_add_button_shown.png");
  selectTab(NetWorthScreen::kAllocation);
  ASSERT_TRUE(waitForNextFrame(page));
  // Two frames are waited after the switch so the grab shows the page drawn without the button.
  ASSERT_TRUE(waitForNextFrame(page));
  auto after = grabFromScreen(page, "net_worth_add_button_gone.png");
  // The background colour is sampled 4 px above and left of the shadow. Every pixel inside the
  // shadow, clamped to the image bounds, must then match it.
  const Color ground = pixelAt(after, shadow.get_x() - 4, shadow.get_y() - 4);
  int leftOver = 0;
  for (int row = std::max(0, shadow.get_y()); row < std::min(after->get_height(), shadow.get_y() + shadow.get_height()); ++row)
    for (int column = std::max(0, shadow.get_x());
         column < std::min(after->get_width(), shadow.get_x() + shadow.get_width()); ++column)
      if (pixelAt(after, column, row) != ground) ++leftOver;
  EXPECT_EQ(0, leftOver) << "pixels of the button or its shadow left on the page";
}

TEST_F(NetWorthScreenTest, AllocationStacksUpTo900AndStandsSideBySideBeyond) {
  world_.seedAccount(Account({.id = "a", .name = "Main", .type = "checking", .balance = 100, .currency = "EUR"}));
  // Each width gets a fresh tab 1000 px tall: 900 px must stack the two blocks and 901 px must set
  // them side by side.
  for (const auto& [width, columns] : {std::pair{900, 1}, std::pair{901, 2}}) {
    auto* tab = Gtk::manage(new AllocationTab(world_.context()));
    world_.show(*tab, width, 1000);
    ASSERT_TRUE(pumpUntil([&] { return tab->columns() != nullptr; }));
    ASSERT_TRUE(waitForNextFrame(*tab));
    EXPECT_EQ(columns, tab->columns()->columns()) << width;
    auto& asset = WidgetFinder::requireByName(*tab, "asset_allocation_block");
    auto& debt = WidgetFinder::requireByName(*tab, "debt_allocation_block");
    EXPECT_EQ("Asset Allocation", WidgetFinder::labelText(asset, "allocation_heading"));
    EXPECT_EQ("Debt Allocation", WidgetFinder::labelText(debt, "allocation_heading"));
    int ax = 0, ay = 0, dx = 0, dy = 0;
    asset.translate_coordinates(*tab, 0, 0, ax, ay);
    debt.translate_coordinates(*tab, 0, 0, dx, dy);
    // Side by side, the blocks share a top edge and the debt block starts one column gap after the
    // asset block ends. Stacked, they share a left edge and the debt block starts one row gap
    // below the asset block.
    if (columns == 2) {
      EXPECT_EQ(ay, dy);
      EXPECT_EQ(ax + asset.get_allocated_width() + AllocationTab::kColumnGap, dx);
    } else {
      EXPECT_EQ(ax, dx);
      EXPECT_EQ(ay + asset.get_allocated_height() + AllocationTab::kRowGap, dy);
    }
  }
}

TEST_F(NetWorthScreenTest, AllocationDrawsBothDonutsWithAnEmptyRateMapWhileTheRatesLoad) {
  world_.seedAccount(Account({.id = "eur", .name = "Euro", .type = "checking", .balance = 100, .currency = "EUR"}));
  world_.seedAccount(Account({.id = "usd", .name = "Dollar", .type = "savings", .balance = 50, .currency = "USD"}));
  world_.seedAccount(Account({.id = "card", .name = "Card", .type = "line_of_credit", .balance = -30, .currency = "EUR"}));
  // Holding the rates keeps the EUR rate map loading, while the charts must still draw from an
  // empty map.
  world_.holdRates();
  auto* tab = Gtk::manage(new AllocationTab(world_.context()));
  world_.show(*tab, 1000, 1000);
  ASSERT_TRUE(pumpUntil([&] { return tab->assetChart() != nullptr; }));
  ASSERT_TRUE(pumpUntil([&] { return !tab->assetChart()->empty(); }));
  EXPECT_TRUE(world_.container().read(exchangeRatesProvider("EUR")).isLoading());
  // Without rates only the euro amounts are counted.
  EXPECT_DOUBLE_EQ(100, tab->assetChart()->grouping().printedTotal);
  EXPECT_FALSE(tab->debtChart()->empty());
  EXPECT_DOUBLE_EQ(30, tab->debtChart()->grouping().printedTotal);
  EXPECT_TRUE(WidgetFinder::isShowing(tab->assetChart()->donut()));
  EXPECT_TRUE(WidgetFinder::isShowing(tab->debtChart()->donut()));

  world_.releaseRates();
  // Once the rates arrive, the USD balance is converted and added, so the asset total rises above
  // 100.
  ASSERT_TRUE(pumpUntil([&] { return tab->assetChart()->grouping().printedTotal > 100; }));
}

TEST_F(NetWorthScreenTest, AllocationShowsTheAccountsStateFirst) {
  world_.seedAccount(ScreenWorld::account("a"));
  // With the store held, the tab shows the accounts' loading face and builds no chart. After
  // release the chart appears, and a balance that cannot be read turns the tab to its error face.
  auto release = holdTheStore();
  auto* tab = Gtk::manage(new AllocationTab(world_.context()));
  world_.show(*tab, 1000);
  EXPECT_EQ(AsyncSectionFrame::Face::loading, tab->face());
  EXPECT_EQ(nullptr, tab->assetChart());
  release.set_value();
  ASSERT_TRUE(pumpUntil([&] { return tab->assetChart() != nullptr; }));
  execute("UPDATE accounts SET balance = 'not a number'");
  ASSERT_TRUE(pumpUntil([&] { return tab->face() == AsyncSectionFrame::Face::error; }));
  EXPECT_TRUE(WidgetFinder::labelText(*tab, "async_error").starts_with("Error: "));
}

}  // namespace
}  // namespace vandrelle::testkit
