/*
 * Drives AccountDetailScreen through the AccountPageTest fixture. Each test seeds the ledger with
 * accounts, transactions and holdings, shows the page for a selected id, then pumps the main loop
 * until named widgets read the expected text. The tests cover the empty, loading and error states
 * and the fallback to the first account for an unknown id. They also check that the account type
 * picks the section and the floating button, and that holdings can be edited, traced through their
 * history and deleted behind a confirmation. Further tests follow the trend chart, the staggered
 * row entrances, a long list read window by window while scrolling, and in-place updates.
 */
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/accounts/account_holdings_section.h"
#include "app/screens/accounts/account_transactions_section.h"
#include "app/screens/accounts/update_balance_sheet.h"
#include "app/screens/holdings/add_holding_sheet.h"
#include "app/screens/snapshots/snapshot_manager_sheet.h"
#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/screens/transactions/edit_transaction_sheet.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/entrance.h"
#include "app/widgets/transaction_tile.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/accounts/account_page_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

TEST_F(AccountPageTest, WithoutAnIdOrAccountsThePageSaysNoAccountIsSelected) {
  struct Case {
    const char* label;
    bool seed;
    std::optional<std::string> selected;
  };
  // The first case has an id but nothing seeded. The second seeds an account but selects none.
  const Case cases[] = {{"an id but no accounts", false, "a"}, {"no id", true, std::nullopt}};
  for (const auto& c : cases) {
    if (c.seed) world_.seedAccount(account("a", "checking"));
    showPage(c.selected);
    ASSERT_TRUE(waitForText("account_message", "No account selected")) << c.label;
    // Lets pending work finish before checking visibility, so the message is shown and not merely
    // created.
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(WidgetFinder::isShowing(*find("account_message"))) << c.label;
    // Without an account the page body is never built, so none of its widgets exist.
    EXPECT_EQ(nullptr, find("account_page")) << c.label;
    EXPECT_EQ(nullptr, page_->actionButton()) << c.label << ": no floating button";
  }
}

TEST_F(AccountPageTest, ShowsASpinnerWithoutButtonWhileTheAccountsLoad) {
  world_.seedAccount(account("a", "checking"));
  // Sets the selection and builds the screen directly instead of calling showPage. This way the
  // state before any main-loop pump can be checked, while the accounts are still loading.
  selectedAccountIdProvider.notifierIn(world_.container()).setState(std::string("a"));
  AccountDetailScreen page(world_.context());
  EXPECT_TRUE(page.shownAccount() == std::nullopt);
  auto& spinner = dynamic_cast<Gtk::Spinner&>(WidgetFinder::requireByName(page, "account_spinner"));
  EXPECT_TRUE(spinner.property_active());
  EXPECT_EQ(nullptr, page.actionButton());
  // Once the account arrives, the floating button appears.
  ASSERT_TRUE(pumpUntil([&] { return page.shownAccount().has_value(); }));
  EXPECT_NE(nullptr, page.actionButton());
}

TEST_F(AccountPageTest, AFailedAccountsListShowsTheErrorAndNoButton) {
  // Renaming the accounts table makes the accounts query fail, which drives the error state.
  pumpWait(DatabaseService::database().run(
      [](SqlSession& session) { session.execute("ALTER TABLE accounts RENAME TO accounts_gone"); }));
  showPage(std::string("a"));
  ASSERT_TRUE(pumpUntil([&] { return text("account_message").rfind("Error: ", 0) == 0; }));
  // The error text must mention the accounts table, so the message carries the underlying failure
  // and not only a generic prefix.
  EXPECT_NE(std::string::npos, text("account_message").find("accounts")) << text("account_message");
  EXPECT_EQ(nullptr, page_->actionButton());
}

TEST_F(AccountPageTest, AnUnknownIdShowsTheFirstAccountWithItsOwnRowsAndPresetsItsButton) {
  world_.seedAccount(account("a", "checking"));
  world_.seedAccount(account("b", "checking"));
  world_.seedTransactions({ScreenWorld::transaction("ta", "a", 10, true, "Salary", "EUR", localDate(2026, 11, 3)),
                           ScreenWorld::transaction("ta2", "a", 5, false, "Groceries", "EUR", localDate(2026, 12, 3)),
                           ScreenWorld::transaction("tb", "b", 99, false, "Groceries", "EUR", localDate(2026, 12, 1))});
  // The id is not among the seeded accounts, so the page falls back to the first account, "a".
  showPage(std::string("deleted-by-a-sync"));
  ASSERT_TRUE(waitForAccount("a"));
  EXPECT_EQ("Account a", text("account_name"));
  // Two rows, both a's: b's transaction must not appear.
  ASSERT_TRUE(pumpUntil([&] { return transactionRows() == 2 && builtTiles().size() == 2; }));
  // Newest first: ta2, dated December 3, comes before ta, dated November 3.
  EXPECT_EQ("Entry ta2", builtTiles()[0]->description());
  ASSERT_TRUE(pumpUntil([&] { return page_->page()->trend() != nullptr; }));
  EXPECT_EQ("Account a", WidgetFinder::labelText(*page_->page()->trend(), "chart_subtitle"));
  auto& sheet = pressAction();
  auto& panel = dynamic_cast<AddTransactionPanel&>(WidgetFinder::requireByName(sheet, "add_transaction"));
  // The add-transaction form starts with the account on show, not the unknown id.
  EXPECT_EQ("a", panel.form().draft().accountId);
}

TEST_F(AccountPageTest, TheCardShowsTheBalanceInItsCurrencyAndTheTypeAndRowsComeNewestFirst) {
  world_.seedAccount(account("c", "checking", 0, "EUR"));
  world_.seedTransactions({ScreenWorld::transaction("old", "c", 1000, true, "Salary", "EUR", localDate(2026, 10, 1)),
                           ScreenWorld::transaction("new", "c", 65.5, true, "Salary", "EUR", localDate(2026, 12, 2)),
                           ScreenWorld::transaction("mid", "c", 100, true, "Salary", "EUR", localDate(2026, 11, 9)),
                           ScreenWorld::transaction("out", "c", 12.5, false, "Groceries", "EUR", localDate(2026, 9, 9)),
                           ScreenWorld::transaction("fix", "c", 81.5, true, "Salary", "EUR", localDate(2026, 8, 9))});
  showPage(std::string("c"));
  ASSERT_TRUE(waitForAccount("c"));
  ASSERT_TRUE(waitForText("card_balance", "€1234.50"));
  EXPECT_EQ("Checking Account", text("card_type"));
  EXPECT_EQ("Bank c", text("card_institution"));
  ASSERT_TRUE(pumpUntil([&] { return transactionRows() == 5 && builtTiles().size() == 5; }));
  const auto tiles = builtTiles();
  std::vector<std::string> amounts;
  for (auto* tile : tiles) amounts.push_back(tile->amount());
  // Date order, newest first: new (Dec 2), mid (Nov 9), old (Oct 1), out (Sep 9), fix (Aug 9).
  // Income rows carry "+" and the one expense carries "-".
  EXPECT_EQ((std::vector<std::string>{"+€65.50", "+€100.00", "+€1000.00", "-€12.50", "+€81.50"}), amounts);

  // Activating a tile opens the edit sheet for that very row, so the sheet's description matches
  // the tile's.
  WidgetFinder::activate(*tiles[1]);
  ASSERT_TRUE(pumpUntil([&] { return routeOpen(); }));
  auto& edit = dynamic_cast<EditTransactionPanel&>(WidgetFinder::requireByName(topRoute(), "edit_transaction"));
  EXPECT_EQ(tiles[1]->description(), edit.form().description());
}

TEST_F(AccountPageTest, TheSectionFollowsTheAccountType) {
  struct Case {
    std::string type;
    const char* caption;        // null: the bare-balance note
    const char* emptyText;      // the note under an empty list, or null
    const char* actionName;
    const char* routeName;      // what the floating button opens
  };
  // Savings shows transactions. Broker and line of credit share the holdings section, with their
  // own captions and buttons. A type the page has no section for gets the bare-balance note and a
  // button to update the balance.
  const Case cases[] = {
      {"savings", "Transactions", nullptr, "Add Transaction", "add_transaction"},
      {"broker", "Holdings", AccountHoldingsSection::kEmptyText, "Add Holding", "holding_sheet"},
      {"line_of_credit", "Liabilities", AccountHoldingsSection::kEmptyText, "Add Liability", "holding_sheet"},
      {"other", nullptr, nullptr, "Update Balance", "update_balance_sheet"},
  };
  for (const auto& c : cases) {
    // The id and the type are the same string, so each case shows its own account.
    world_.seedAccount(account(c.type, c.type));
    showPage(c.type);
    ASSERT_TRUE(waitForAccount(c.type)) << c.type;
    if (c.caption) {
      EXPECT_EQ(c.caption, text("section_caption")) << c.type;
      EXPECT_EQ(nullptr, find("bare_balance_note")) << c.type;
    } else {
      EXPECT_EQ(nullptr, find("section_caption")) << c.type;
      EXPECT_EQ(AccountPageBody::kBareBalanceText, text("bare_balance_text")) << c.type;
      EXPECT_EQ(AccountPageBody::kBareBalanceHint, text("bare_balance_hint")) << c.type;
    }
    EXPECT_EQ(0u, transactionRows()) << c.type;
    auto* empty = find("holdings_empty");
    // The empty-holdings note must show exactly where the case expects it, and be absent or hidden
    // elsewhere.
    EXPECT_EQ(c.emptyText != nullptr, empty && WidgetFinder::isShowing(*empty)) << c.type;
    if (c.emptyText) {
      EXPECT_EQ(c.emptyText, WidgetFinder::labelText(*empty)) << c.type;
    }
    EXPECT_EQ(c.actionName, page_->actionButton()->get_accessible()->get_name()) << c.type;
    Gtk::Widget& route = pressAction();
    EXPECT_NE(nullptr, WidgetFinder::findByName(route, c.routeName)) << c.type;
    // Closes the sheet before the next case, so that case's button press opens a fresh route.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(waitUntilNoRoute());
  }
}

TEST_F(AccountPageTest, HoldingRowsReadTheirSymbolOrNameAndTheirClass) {
  world_.seedAccount(account("b", "broker"));
  world_.seedAccount(account("e", "equity"));
  world_.seedHolding(stock("s", "b"));
  world_.seedHolding(flat("f", "e"));
  struct Case {
    std::string account;
    std::vector<std::pair<const char*, const char*>> texts;
    bool showsName;
  };
  // The stock shows its symbol as the label with its name beneath. The flat has no symbol, so its
  // label is its name and no separate name line is drawn. The initial is the label's first letter,
  // and the value is units times price: 10 × 187.40 = 1874.00.
  const Case cases[] = {
      {"b",
       {{"holding_initial", "X"}, {"holding_label", "XYZ"}, {"holding_name", "Xyz Corporation"},
        {"holding_class", "Stocks"}, {"holding_value", "€1874.00"}, {"holding_quantity", "10.00 @ 187.40"}},
       true},
      {"e",
       {{"holding_initial", "C"}, {"holding_label", "City Flat"}, {"holding_class", "Real Estate"},
        {"holding_value", "€250000.00"}, {"holding_quantity", "1.00 @ 250000.00"}},
       false},
  };
  for (const auto& c : cases) {
    showPage(c.account);
    ASSERT_TRUE(waitForAccount(c.account));
    ASSERT_TRUE(pumpUntil([&] { return all("holding_row").size() == 1; })) << c.account;
    for (const auto& [name, want] : c.texts) EXPECT_EQ(want, text(name)) << c.account << " " << name;
    EXPECT_EQ(c.showsName, find("holding_name") != nullptr) << c.account;
  }
}

TEST_F(AccountPageTest, TappingAHoldingEditsItAndItsHistoryButtonOpensTheValueHistory) {
  world_.seedAccount(account("b", "broker"));
  world_.seedHolding(stock("s", "b"));
  showPage(std::string("b"));
  ASSERT_TRUE(waitForAccount("b"));
  ASSERT_TRUE(pumpUntil([&] { return find("holding_open") != nullptr; }));
  WidgetFinder::activate(*find("holding_open"));
  ASSERT_TRUE(pumpUntil([&] { return routeOpen(); }));
  auto& edit = dynamic_cast<HoldingSheetPanel&>(WidgetFinder::requireByName(topRoute(), "holding_sheet"));
  EXPECT_EQ("Edit Holding", edit.title());
  // The edit sheet must be closed first, or the history route would open on top of it.
  world_.modalHost().dismissAll();
  ASSERT_TRUE(waitUntilNoRoute());
  WidgetFinder::activate(*find("holding_history"));
  ASSERT_TRUE(pumpUntil([&] { return routeOpen(); }));
  EXPECT_EQ("Xyz Corporation", WidgetFinder::labelText(topRoute(), "snapshot_manager_name"));
}

class AccountHoldingDeleteTest : public AccountPageTest {
 protected:
  void SetUp() override {
    world_.seedAccount(account("b", "broker"));
    world_.seedHolding(stock("s", "b"));
    // 100 units at a price of 1 add 100 to the stock's 1874, giving the 1974 balance checked
    // below.
    world_.seedHolding(InvestmentHolding({.id = "cash", .accountId = "b", .name = "Cash", .assetClass = "cash",
                                          .units = 100, .price = 1, .currency = "EUR"}));
    showPage(std::string("b"));
    ASSERT_TRUE(waitForAccount("b"));
    ASSERT_TRUE(pumpUntil([&] { return all("holding_row").size() == 2; }));
    ASSERT_DOUBLE_EQ(1974, storedAccount("b").balance());
  }

  // Looks the stock's row up by holding id and throws if it is missing, which stops the test with
  // a clear message instead of dereferencing null.
  HoldingRow& stockRow() {
    auto* section = dynamic_cast<AccountHoldingsSection*>(find("holdings_section"));
    HoldingRow* row = section ? section->rowOf("s") : nullptr;
    if (!row) throw std::runtime_error("no row of the stock");
    return *row;
  }

  // Asks to delete the stock by its button or by a swipe from its end edge.
  void askToDelete(bool bySwipe) {
    HoldingRow& row = stockRow();
    // The row must be on screen for the drag or activation to reach it.
    ASSERT_TRUE(waitUntilOnScreen(row));
    if (bySwipe) {
      const int width = row.get_allocated_width();
      const int middle = row.get_allocated_height() / 2;
      // Drags from 10 px inside the end edge to a quarter of the width, a leftward swipe along the
      // row's middle.
      WidgetFinder::drag(row, width - 10, middle, width / 4, middle);
      EXPECT_TRUE(row.swiped());
    } else {
      auto& bin = WidgetFinder::requireByName(row, "holding_delete");
      // The accessible name includes the holding's name, while the tooltip stays generic.
      EXPECT_EQ("Delete Holding Xyz Corporation", std::string(bin.get_accessible()->get_name()));
      EXPECT_EQ("Delete Holding", std::string(bin.get_tooltip_text()));
      WidgetFinder::activate(bin);
    }
    ASSERT_TRUE(pumpUntil([&] { return routeOpen(); }));
    EXPECT_EQ("Delete Holding", WidgetFinder::labelText(topRoute(), "confirmation_title"));
    EXPECT_EQ("Are you sure you want to delete Xyz Corporation?",
              WidgetFinder::labelText(topRoute(), "confirmation_message"));
  }
};

TEST_F(AccountHoldingDeleteTest, DismissingPutsTheRowBackAndDeletesNothing) {
  for (bool bySwipe : {false, true}) {
    askToDelete(bySwipe);
    answerConfirmation(false);
    // After a dismissal the row slides back to offset 0 and leaves the swiped state, on both
    // paths.
    ASSERT_TRUE(pumpUntil([&] { return stockRow().offset() == 0; })) << bySwipe;
    EXPECT_FALSE(stockRow().swiped());
    EXPECT_EQ(2u, holdingsOf("b").size()) << bySwipe;
  }
}

TEST_F(AccountHoldingDeleteTest, ConfirmingDeletesTheHoldingAndTheBalanceFollows) {
  for (bool bySwipe : {false, true}) {
    // The button pass deletes the stock, then seeds it again, so the swipe pass starts from the
    // same two rows.
    if (!bySwipe) {
      askToDelete(false);
      answerConfirmation(true);
      ASSERT_TRUE(pumpUntil([&] { return all("holding_row").size() == 1; }));
      EXPECT_EQ(1u, holdingsOf("b").size());
      // Only the cash holding remains, so the balance falls to its 100.
      EXPECT_DOUBLE_EQ(100, storedAccount("b").balance());
      world_.seedHolding(stock("s", "b"));
      ASSERT_TRUE(pumpUntil([&] { return all("holding_row").size() == 2; }));
      continue;
    }
    // The cash row's widget is kept so the test can check that deleting the stock leaves that
    // widget in place instead of rebuilding it.
    HoldingRow* cashRow = dynamic_cast<AccountHoldingsSection*>(find("holdings_section"))->rowOf("cash");
    askToDelete(true);
    answerConfirmation(true);
    ASSERT_TRUE(pumpUntil([&] { return all("holding_row").size() == 1; }));
    EXPECT_EQ(cashRow, dynamic_cast<AccountHoldingsSection*>(find("holdings_section"))->rowOf("cash"))
        << "the other row stays as it was";
    EXPECT_DOUBLE_EQ(100, storedAccount("b").balance());
  }
}

TEST_F(AccountPageTest, TheTrendShowsFromTwoMonthsOn) {
  world_.seedAccount(account("c", "checking"));
  world_.seedTransactions({ScreenWorld::transaction("dec", "c", 10, true, "Salary", "EUR", localDate(2026, 12, 1))});
  showPage(std::string("c"));
  ASSERT_TRUE(waitForAccount("c"));
  // Waits for the monthly cash flow to load, so the absent trend below is a decision and not a
  // pending load.
  ASSERT_TRUE(pumpUntil([&] {
    return world_.container().read(monthlyCashFlowForAccountProvider("c")).hasValue();
  }));
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(1u, world_.container().read(monthlyCashFlowForAccountProvider("c")).value().size());
  EXPECT_EQ(nullptr, page_->page()->trend()) << "one month draws no trend";
  // A second month's row, plus invalidating the providers so the cash flow is read again, should
  // bring the trend in.
  world_.seedTransactions({ScreenWorld::transaction("nov", "c", 10, true, "Salary", "EUR", localDate(2026, 11, 1))});
  invalidateAll(world_.container());
  ASSERT_TRUE(pumpUntil([&] { return page_->page()->trend() != nullptr; }));
  NetWorthChart& chart = *page_->page()->trend();
  EXPECT_EQ("Balance Trend", WidgetFinder::labelText(chart, "chart_title"));
  EXPECT_EQ("Account c", WidgetFinder::labelText(chart, "chart_subtitle"));
  // The filter menu passes only if it is missing or hidden.
  EXPECT_EQ(nullptr, WidgetFinder::findByName(chart, "filter_menu") &&
                             WidgetFinder::isShowing(*WidgetFinder::findByName(chart, "filter_menu"))
                         ? WidgetFinder::findByName(chart, "filter_menu")
                         : nullptr)
      << "no filter";
  EXPECT_EQ(AccountPageBody::kTrendDelay, chart.motion().delay);
}

// A window tall enough that the first rows are all built at once, each in a
// widget of its own that has not played its entrance yet.
TEST_F(AccountPageTest, TheFirstTwentyRowsFadeInOneAfterTheOther) {
  world_.seedAccount(account("c", "checking"));
  std::vector<Transaction> many;
  for (int i = 0; i < 40; ++i)
    many.push_back(ScreenWorld::transaction("t" + std::to_string(i), "c", 1, true, "Salary", "EUR",
                                            localDate(2026, 12, 1) - std::chrono::hours(i)));
  world_.seedTransactions(many);
  // A 2400 px tall window lets the first rows all be built at once, as the comment above the test
  // requires.
  showPage(std::string("c"), ScreenWorld::kDefaultWidth, 2400);
  ASSERT_TRUE(waitForAccount("c"));
  // More than 21 built tiles ensures that the row at index 20 exists.
  ASSERT_TRUE(pumpUntil([&] { return transactionRows() == 40 && builtTiles().size() > 21; }));
  const auto motionOf = [&](std::size_t index) {
    return dynamic_cast<Entrance&>(*transactionsSection()->rows().builtRow(index)).motion();
  };
  EXPECT_EQ(std::chrono::milliseconds(0), motionOf(0).delay);
  // Each row waits 30 ms longer than the one before: index 19 waits 19 × 30 = 570 ms. Index 20 is
  // back at 0, so the stagger covers the first twenty rows only.
  EXPECT_EQ(std::chrono::milliseconds(30), motionOf(1).delay);
  EXPECT_EQ(std::chrono::milliseconds(570), motionOf(19).delay);
  EXPECT_EQ(std::chrono::milliseconds(0), motionOf(20).delay);
  EXPECT_EQ(std::chrono::milliseconds(250), motionOf(20).duration);
}

// An account longer than the windows it may hold: the page reads the rows
// it shows as it scrolls, in the list's order, keeps a few windows only, and
// shows an edit of a row in view.
TEST_F(AccountPageTest, ALongListReadsTheRowsItShowsAsThePageScrolls) {
  world_.seedAccount(account("c", "checking"));
  // 850 rows are more than the windows may hold at once.
  constexpr std::size_t kRows = 850;
  std::vector<Transaction> many;
  for (std::size_t i = 0; i < kRows; ++i)
    many.push_back(ScreenWorld::transaction("t" + std::to_string(i), "c", 1, true, "Salary", "EUR",
                                            localDate(2026, 12, 1) - std::chrono::hours(i)));
  world_.seedTransactions(many);
  showPage(std::string("c"));
  ASSERT_TRUE(waitForAccount("c"));
  AccountTransactionsSection& section = *transactionsSection();
  ASSERT_TRUE(pumpUntil([&] { return section.windows().hasKeys() && transactionRows() == kRows; }));
  // Finds the scrolled window that encloses the section, through the GTK C API, to drive its
  // vertical adjustment.
  auto* scroll = Glib::wrap(GTK_SCROLLED_WINDOW(gtk_widget_get_ancestor(GTK_WIDGET(section.gobj()),
                                                                        GTK_TYPE_SCROLLED_WINDOW)));
  ASSERT_NE(nullptr, scroll);
  auto adjustment = scroll->get_vadjustment();
  // Every built tile shows its own row, once its window has come.
  const auto tilesShowTheirRows = [&] {
    const auto tiles = builtTiles();
    if (tiles.empty()) return false;
    for (std::size_t place = 0; place < tiles.size(); ++place)
      if (tiles[place]->description() != "Entry t" + std::to_string(section.rows().firstBuilt() + place)) return false;
    return true;
  };
  std::size_t mostHeld = 0;
  // Steps one page at a time down to the end, recording the most rows held after each step.
  for (double top = 0; top < adjustment->get_upper(); top += adjustment->get_page_size()) {
    adjustment->set_value(top);
    ASSERT_TRUE(pumpUntil(tilesShowTheirRows)) << "scrolled to " << top;
    mostHeld = std::max(mostHeld, section.windows().heldRows());
  }
  adjustment->set_value(adjustment->get_upper());
  // At the very end the last built row must be the list's last, and every tile must match its row.
  ASSERT_TRUE(pumpUntil([&] { return section.rows().endBuilt() == kRows && tilesShowTheirRows(); }));
  EXPECT_LE(mostHeld, TransactionWindows::kKeptWindows * TransactionWindows::kWindowRows);

  const auto last = "t" + std::to_string(kRows - 1);
  // Only the description changes, and the date stays the same, so the row keeps its place at the
  // end of the list.
  pumpWait(DatabaseService::updateTransaction(ScreenWorld::transaction(last, "c", 1, true, "Salary", "EUR",
                                                                       localDate(2026, 12, 1) - std::chrono::hours(kRows - 1))
                                                  .copyWith({.description = "Edited in place"})));
  ASSERT_TRUE(pumpUntil([&] {
    const auto tiles = builtTiles();
    return !tiles.empty() && tiles.back()->description() == "Edited in place";
  }));
  // The edit updates the tile in place and the row count stays at 850.
  EXPECT_EQ(kRows, transactionRows());
}

TEST_F(AccountPageTest, TheBackArrowLeadsToTheNetWorthPage) {
  world_.seedAccount(account("c", "checking"));
  showPage(std::string("c"));
  ASSERT_TRUE(waitForAccount("c"));
  EXPECT_EQ("Back", find("back_button")->get_accessible()->get_name());
  WidgetFinder::click(*find("back_button"));
  // Clicking back sets the current page index to the net worth page.
  EXPECT_EQ(page_index::kNetWorth, world_.container().read(currentIndexProvider));
}

TEST_F(AccountPageTest, ANewRecordOfTheAccountUpdatesThePageInPlace) {
  // Seeded at a balance of 10 so that the update to 42 shows as a change on the card.
  world_.seedAccount(account("o", "other", 10));
  showPage(std::string("o"));
  ASSERT_TRUE(waitForAccount("o"));
  AccountPageBody* body = page_->page();
  pumpWait(DatabaseService::updateAccount(account("o", "other", 42)));
  ASSERT_TRUE(waitForText("card_balance", "€42.00"));
  // The body is the same object, so a changed record updates the page without building a new one.
  EXPECT_EQ(body, page_->page());
}

}  // namespace
}  // namespace vandrelle::testkit
