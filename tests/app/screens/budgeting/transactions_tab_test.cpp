/*
 * Drives the budgeting transactions tab through its fixture. Each test seeds transactions into a
 * test world and shows the tab, then acts on its date controls, chip rows, search entry or list.
 * It then reads back the listed ids, highlights, labels or provider state. The tab's filters
 * object is the state every control writes and the list is read from, so checks after a tap read
 * both the widgets and tab.filters(). Tests that depend on loading pump the main loop until a
 * condition holds rather than assuming a query has finished.
 */
#include "app/screens/budgeting/transactions_tab.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "app/providers/providers.h"
#include "app/screens/budgeting/scrollable_chip_row.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/transaction_tile.h"
#include "platform/sql/sql_session.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/transactions_tab_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using Ids = std::vector<std::string>;

TEST_F(TransactionsTabTest, FirstShowListsTheRecentSixMonths) {
  // The seeded edges show the recent window: it runs from 2025-10-01T00:00 through
  // 2026-03-31T23:59:59. So "sep" and "apr", just outside, drop out, while "oct" and "mar" stay
  // and are listed newest first.
  world_.seedTransactions({dated("sep", "2025-09-30T23:00"), dated("oct", "2025-10-01T00:00"),
                           dated("mar", "2026-03-31T23:59:59"), dated("apr", "2026-04-01T00:00")});
  auto& tab = showTab();
  EXPECT_EQ((Ids{"mar", "oct"}), listedIds(tab));
  EXPECT_TRUE(highlighted(tab, "date_recent"));
  EXPECT_EQ("2026", WidgetFinder::labelText(tab, "year_label"));
  EXPECT_EQ("All 2026", WidgetFinder::labelText(tab, "date_all_year"));
  EXPECT_FALSE(highlighted(tab, "date_all_year"));
  EXPECT_EQ("Mar", WidgetFinder::labelText(tab, "date_month_3"));
  // A fresh tab holds no search at all, which differs from an empty one; the search test shows
  // that typing "" stores an empty query.
  EXPECT_EQ(std::nullopt, tab.filters().searchQuery());
  EXPECT_EQ("Search transactions...",
            std::string(dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(tab, "transaction_search"))
                            .get_placeholder_text()));
}

TEST_F(TransactionsTabTest, DateControlsMoveTheWindowAndKeepChipsAndSearch) {
  world_.seedTransactions({dated("m25", "2025-03-10T10:00"), dated("j25", "2025-07-01T10:00"),
                           dated("m24", "2024-03-31T23:59:59"), dated("m26", "2026-03-01T00:00")});
  auto& tab = showTab();
  // One step back from the recent window selects the whole of 2025, so only j25 and m25 list and
  // the All chip takes the highlight from Recent.
  tapControl(tab, "year_back");
  EXPECT_EQ((Ids{"j25", "m25"}), listedIds(tab));
  EXPECT_TRUE(highlighted(tab, "date_all_year"));
  EXPECT_FALSE(highlighted(tab, "date_recent"));
  EXPECT_EQ("All 2025", WidgetFinder::labelText(tab, "date_all_year"));

  tapControl(tab, "date_month_3");
  EXPECT_EQ((Ids{"m25"}), listedIds(tab));
  EXPECT_TRUE(highlighted(tab, "date_month_3"));
  EXPECT_FALSE(highlighted(tab, "date_all_year"));
  // Activating the already selected month must leave the filters equal, so a month chip does not
  // toggle itself off.
  const auto march = tab.filters();
  ASSERT_TRUE(WidgetFinder::activate(tab, "date_month_3"));
  EXPECT_EQ(march, tab.filters());
  EXPECT_TRUE(highlighted(tab, "date_month_3"));

  // The account chip and the search set here survive the next year step, as the last two checks
  // read back from the filters ("Alpha" is account "a").
  tapChip(tab, "main_chips", "Alpha");
  typeSearch(tab, "Entry");
  tapControl(tab, "year_back");
  EXPECT_EQ((Ids{"m24"}), listedIds(tab));
  EXPECT_EQ("2024", WidgetFinder::labelText(tab, "year_label"));
  EXPECT_EQ("a", tab.filters().accountId());
  EXPECT_EQ("Entry", tab.filters().searchQuery());

  // Recent resets the year label to 2026 and lists only the row inside the six months.
  tapControl(tab, "date_recent");
  EXPECT_EQ((Ids{"m26"}), listedIds(tab));
  EXPECT_EQ("2026", WidgetFinder::labelText(tab, "year_label"));
}

TEST_F(TransactionsTabTest, AmountChipsKeepTheirRange) {
  // The amounts sit on each side of every bound (9.99 and 10, 99.99 and 100, and 2000), so the
  // cases show which ends each range includes.
  world_.seedTransactions({dated("t999", "2026-03-05T10:00", 9.99), dated("t10", "2026-03-04T10:00", 10),
                           dated("t9999", "2026-03-03T10:00", 99.99), dated("t100", "2026-03-02T10:00", 100),
                           dated("t2000", "2026-03-01T10:00", 2000)});
  auto& tab = showTab();
  // Each case taps its chips in order after a reset. The results show that "10 - 100" takes 10 but
  // not 100, and "> 2000" takes 2000 itself. A second amount chip replaces the first, and tapping
  // the same chip twice clears the amount filter so all five rows list.
  const struct {
    std::vector<const char*> taps;
    Ids listed;
  } cases[] = {
      {{"< 10"}, {"t999"}},
      {{"10 - 100"}, {"t10", "t9999"}},
      {{"> 2000"}, {"t2000"}},
      {{"10 - 100", "> 2000"}, {"t2000"}},
      {{"10 - 100", "10 - 100"}, {"t999", "t10", "t9999", "t100", "t2000"}},
  };
  for (const auto& c : cases) {
    // Tapping "All" clears the main row before each case, so one case's amount never carries into
    // the next.
    tapChip(tab, "main_chips", "All");
    for (const char* label : c.taps) tapChip(tab, "main_chips", label);
    // The last tapped label names the failing case in the output.
    EXPECT_EQ(c.listed, listedIds(tab)) << c.taps.back();
  }
}

TEST_F(TransactionsTabTest, ChipRowsFilterByOriginAccountAndCategory) {
  // b1 and b2 are seeded on account "b", which the chips show as Beta. Health and Groceries are
  // found in the expense row and Salary in the income row.
  world_.seedTransactions({dated("rt-s-2026-03-01T00:00:00.000", "2026-03-01T00:00", 5, "", "Subscriptions"),
                           dated("b1", "2026-03-02T10:00", 5, "", "Health", "b"),
                           dated("b2", "2026-03-03T10:00", 5, "", "Salary", "b"),
                           dated("g1", "2026-03-04T10:00", 5, "", "Groceries")});
  auto& tab = showTab();
  // The main row runs All, Recurring, the accounts, then the five amount ranges.
  EXPECT_EQ((Ids{"All", "Recurring", "Alpha", "Beta", "< 10", "10 - 100", "100 - 500", "500 - 2000", "> 2000"}),
            chipLabels(tab, "main_chips"));
  tapChip(tab, "main_chips", "Recurring");
  EXPECT_EQ((Ids{"rt-s-2026-03-01T00:00:00.000"}), listedIds(tab));
  // A second tap on the same chip deselects it, bringing all four rows back.
  tapChip(tab, "main_chips", "Recurring");
  EXPECT_EQ(4u, listedIds(tab).size());

  tapChip(tab, "main_chips", "Beta");
  EXPECT_EQ((Ids{"b2", "b1"}), listedIds(tab));
  // Passing true lists only the selected chips of a row.
  EXPECT_EQ((Ids{"Beta"}), chipLabels(tab, "main_chips", true));
  tapChip(tab, "main_chips", "Beta");
  EXPECT_EQ(std::nullopt, tab.filters().accountId());

  tapChip(tab, "expense_chips", "Groceries");
  EXPECT_EQ((Ids{"g1"}), listedIds(tab));
  tapChip(tab, "expense_chips", "Groceries");
  EXPECT_EQ((Ids{"All"}), chipLabels(tab, "expense_chips", true));
  EXPECT_EQ((Ids{"All"}), chipLabels(tab, "income_chips", true));

  // A chip picked in the expense row and one in the income row combine, so a row matching either
  // lists; clearing the expense row then leaves only the Salary filter.
  tapChip(tab, "expense_chips", "Health");
  tapChip(tab, "income_chips", "Salary");
  EXPECT_EQ((Ids{"b2", "b1"}), listedIds(tab));
  tapChip(tab, "expense_chips", "All");
  EXPECT_EQ((Ids{"b2"}), listedIds(tab));
  EXPECT_EQ((Ids{"Salary"}), chipLabels(tab, "income_chips", true));
}

TEST_F(TransactionsTabTest, AccountsAreOrderedByTheirCountThenByName) {
  world_.seedAccount(Account({.id = "c", .name = "Cash", .type = "savings", .currency = "EUR"}));
  std::vector<Transaction> rows;
  // Cash gets five rows while Alpha and Beta get two each, so Cash leads on count and the tie
  // between Alpha and Beta falls to name order.
  for (int i = 0; i < 5; ++i) rows.push_back(dated("c" + std::to_string(i), "2026-03-02T10:00", 1, "", "Health", "c"));
  for (int i = 0; i < 2; ++i) rows.push_back(dated("a" + std::to_string(i), "2026-03-02T10:00", 1, "", "Health", "a"));
  for (int i = 0; i < 2; ++i) rows.push_back(dated("b" + std::to_string(i), "2026-03-02T10:00", 1, "", "Health", "b"));
  world_.seedTransactions(rows);
  auto& tab = showTab();
  const auto labels = chipLabels(tab, "main_chips");
  // Indices 2 to 4 skip the All and Recurring chips that open the row.
  EXPECT_EQ((Ids{"Cash", "Alpha", "Beta"}), Ids(labels.begin() + 2, labels.begin() + 5));
  // Index 0 of the expense row is All, so Health, the only category seeded here, follows it.
  EXPECT_EQ("Health", chipLabels(tab, "expense_chips")[1]);
}

TEST_F(TransactionsTabTest, ChipRowsWaitForTheCountsAndTheAccounts) {
  // Sets the budgeting tab provider's state before the page is shown, then builds the whole page
  // rather than the tab alone.
  budgetingTabProvider.notifierIn(world_.container()).setState(2);
  auto& page = showPage();
  auto& rows = WidgetFinder::requireByName(page, "filter_chip_rows");
  // The chip rows must stay hidden until both the account counts and the category counts have
  // loaded, whichever way the loading went by this point; the date row and search show regardless.
  const bool countsLoaded = world_.container().read(accountCountsProvider).hasValue() &&
                            world_.container().read(categoryCountsProvider).hasValue();
  EXPECT_EQ(countsLoaded, rows.get_visible());
  ASSERT_TRUE(pumpUntil([&] { return rows.get_visible(); }));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(page, "date_row")));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(page, "transaction_search")));
}

TEST_F(TransactionsTabTest, SearchIsEveryKeystrokeAsTyped) {
  // "coff" must find "Coffee", a literal apostrophe must find "O'Brien's", and "  " must find only
  // the double space in "Rent  March". So the match ignores case and keeps the text exactly as
  // typed.
  world_.seedTransactions({dated("c", "2026-03-05T10:00", 4, "Coffee"), dated("o", "2026-03-04T10:00", 4, "O'Brien's pub"),
                           dated("s", "2026-03-03T10:00", 4, "Rent  March")});
  auto& tab = showTab();
  const struct {
    const char* text;
    Ids listed;
  } cases[] = {{"coff", {"c"}}, {"O'Brien", {"o"}}, {"  ", {"s"}}, {"", {"c", "o", "s"}}, {"zzz", {}}};
  for (const auto& c : cases) {
    typeSearch(tab, c.text);
    EXPECT_EQ(c.listed, listedIds(tab)) << c.text;
    // The query is stored exactly as typed, including "", which is an empty query rather than
    // none.
    EXPECT_EQ(c.text, tab.filters().searchQuery()) << c.text;
  }
  // "zzz", the last case, matches nothing, so the empty label shows; one matching text hides it
  // again.
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(tab, "transactions_empty")));
  EXPECT_EQ("No transactions found", WidgetFinder::labelText(tab, "transactions_empty"));
  typeSearch(tab, "coff");
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(tab, "transactions_empty")));
}

// Keys come faster than the lists: each text is typed as soon as the last
// one shows its first rows, while its whole list may still be read.
TEST_F(TransactionsTabTest, KeysTypedOverEachOtherEndOnTheNewestTextsWholeList) {
  std::vector<Transaction> seeded;
  for (int day = 0; day < 3000; ++day) {
    // Days cycle through 1 to 14 of March with a leading zero below 10: day % 14 of 8 gives "09"
    // and 9 gives "10".
    const std::string date = "2026-03-" + std::string(day % 14 < 9 ? "0" : "") + std::to_string(day % 14 + 1) + "T10:00";
    // Even days are Coffee rows with ids starting "c", odd days Tea rows starting "t", 1500 of
    // each.
    const bool coffee = day % 2 == 0;
    seeded.push_back(dated((coffee ? "c" : "t") + std::to_string(day), date.c_str(), 4,
                           (coffee ? "Coffee " : "Tea ") + std::to_string(day)));
  }
  world_.seedTransactions(std::move(seeded));
  auto& tab = showTab();
  auto& field = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(tab, "transaction_search"));
  ProviderContainer& container = world_.container();
  // The next key is typed once the first page for the current filters has stopped loading, or once
  // the whole list already shows.
  const auto firstRowsCame = [&] {
    return !container.read(firstTransactionsProvider(tab.filters())).isLoading() || tab.showsWholeList();
  };
  // Counts follow the descriptions: "c" and "coffee" match only Coffee rows (1500), "t" only Tea
  // rows (1500), and "" every row (3000). A "zzz" typed in the middle never sticks, because a
  // later text replaces it.
  const struct {
    std::vector<const char*> typed;
    char prefix;  // of every listed id; 0 for any
    std::size_t listed;
  } cases[] = {{{"c", "co", "c"}, 'c', 1500}, {{"co", "t"}, 't', 1500}, {{"t", "te", ""}, 0, 3000},
               {{"tea", "zzz", "coffee"}, 'c', 1500}};
  for (const auto& c : cases) {
    for (const char* text : c.typed) {
      field.set_text(text);
      ASSERT_TRUE(pumpUntil(firstRowsCame)) << text;
    }
    // Only after the last text is the whole list awaited; its count and prefixes must belong to
    // that text, not to any text typed over.
    ASSERT_TRUE(waitForList(tab));
    const auto ids = listedIds(tab);
    const std::string last = c.typed.back();
    EXPECT_EQ(last, tab.filters().searchQuery());
    EXPECT_EQ(c.listed, ids.size()) << last;
    for (const auto& id : ids) {
      // An id starting with the wrong letter means rows of an earlier text reached the list.
      if (c.prefix && id[0] != c.prefix) ADD_FAILURE() << last << " lists " << id;
    }
  }
}

TEST_F(TransactionsTabTest, MonthHeadersAndTilesInThePagesScroll) {
  // Two March rows and one February row give two month headers.
  world_.seedTransactions({dated("m1", "2026-03-14T10:00", 12.5, "Coffee"), dated("m2", "2026-03-01T10:00"),
                           dated("f1", "2026-02-27T10:00")});
  auto& tab = showTab();
  std::vector<std::string> headers;
  // Only mapped headers are kept, so headers built but not on screen do not count.
  for (Gtk::Widget* header : WidgetFinder::findAllByName(tab, "month_header"))
    if (header->get_mapped()) headers.push_back(WidgetFinder::labelText(*header));
  EXPECT_EQ((Ids{"March 2026", "February 2026"}), headers);
  auto& list = tab.listSection().list();
  // Five rows: the March header, m1, m2, the February header and f1, so row 1 is m1, the newest.
  ASSERT_EQ(5u, list.rowCount());
  auto& tile = dynamic_cast<TransactionTile&>(*list.builtRow(1));
  EXPECT_EQ("Coffee", tile.description());
  // The amount 12.5 reads as -€12.50.
  EXPECT_EQ("-€12.50", tile.amount());
  // The +1 lets a tile start exactly where the header ends, so the check is that the two rows
  // never overlap.
  EXPECT_LT(list.rowTop(0) + list.rowHeight(0), list.rowTop(1) + 1);
  // The list section adds exactly kSpaceBelow under the list.
  EXPECT_EQ(TransactionListSection::kSpaceBelow, tab.listSection().get_allocated_height() - list.get_allocated_height());
}

TEST_F(TransactionsTabTest, ATileTapOpensTheEditSheet) {
  world_.seedTransactions({dated("m1", "2026-03-14T10:00", 12.5, "Coffee")});
  auto& tab = showTab();
  auto& tile = dynamic_cast<TransactionTile&>(*tab.listSection().list().builtRow(1));
  EXPECT_TRUE(tile.reacts());
  WidgetFinder::click(tile);
  // The sheet opens asynchronously, so the test pumps until it is up before reading its title.
  ASSERT_TRUE(pumpUntil([&] { return sheetOpen(); }));
  auto& sheet = *world_.modalHost().topContent();
  EXPECT_EQ("Edit Transaction", WidgetFinder::labelText(sheet, "sheet_title"));
  EXPECT_NE(nullptr, WidgetFinder::findByName(sheet, "edit_transaction"));
}

TEST_F(TransactionsTabTest, AFailingQueryShowsItsErrorAndAskingAgainRecovers) {
  world_.seedTransactions({dated("m1", "2026-03-14T10:00", 12.5, "Coffee")});
  auto& tab = showTab();
  // Waits for the rename to finish before typing, so the next query runs with the table gone.
  pumpWait(DatabaseService::database().run(
      [](SqlSession& session) { session.execute("ALTER TABLE transactions RENAME TO transactions_away"); }));
  // New text gives new filters and so a fresh query, which fails and turns the section to its
  // error face.
  typeSearch(tab, "c");
  ASSERT_EQ(AsyncSectionFrame::Face::error, tab.listSection().face());
  const std::string error = WidgetFinder::labelText(tab, "async_error");
  // rfind from position 0 checks that the message starts with "Error: "; the database's message
  // must name the table.
  EXPECT_EQ(0u, error.rfind("Error: ", 0)) << error;
  EXPECT_NE(std::string::npos, error.find("transactions")) << error;

  pumpWait(DatabaseService::database().run(
      [](SqlSession& session) { session.execute("ALTER TABLE transactions_away RENAME TO transactions"); }));
  // After the rename back, a different text again makes a fresh query, which lists m1 once more.
  typeSearch(tab, "co");
  EXPECT_EQ((Ids{"m1"}), listedIds(tab));
}

TEST_F(TransactionsTabTest, AnArrowScrollsItsStrip) {
  // A 420-wide tab makes the date row narrower than its chips so it can scroll; end is the
  // furthest position.
  auto& tab = showTab(420);
  auto& row = dynamic_cast<ScrollableChipRow&>(WidgetFinder::requireByName(tab, "date_row"));
  auto& strip = row.adjustment();
  const double end = strip.get_upper() - strip.get_page_size();
  ASSERT_GT(end, 0);
  tapControl(tab, "date_row_right");
  // One press moves 200, or to the end if that is nearer. Twenty presses must stop at end, not
  // beyond, and left then steps back 200, floored at 0.
  ASSERT_TRUE(pumpUntil([&] { return row.position() == std::min(200.0, end); }));
  for (int press = 0; press < 20; ++press) ASSERT_TRUE(WidgetFinder::activate(tab, "date_row_right"));
  ASSERT_TRUE(pumpUntil([&] { return row.position() == end; }));
  ASSERT_TRUE(WidgetFinder::activate(tab, "date_row_left"));
  ASSERT_TRUE(pumpUntil([&] { return row.position() == std::max(0.0, end - 200); }));
}

TEST_F(TransactionsTabTest, MembersLeftBehindAreNoLongerWatched) {
  auto& tab = showTab();
  // The recent filters are kept so their query can be checked after the tab moves on.
  const auto recent = tab.filters();
  tapControl(tab, "year_back");
  typeSearch(tab, "x");
  ProviderContainer& container = world_.container();
  // After a year step and a search, nothing watches the query for the first filters, and exactly
  // one watcher holds the current ones.
  EXPECT_EQ(0, transactionKeysProvider(recent).elementIn(container).watcherCount());
  EXPECT_EQ(1, transactionKeysProvider(tab.filters()).elementIn(container).watcherCount());
  const auto searched = tab.filters();
  // Showing another widget replaces the page, and once pending events run, the last query loses
  // its watcher too.
  world_.show(*Gtk::manage(new Gtk::Box()));  // the page is left
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(0, transactionKeysProvider(searched).elementIn(container).watcherCount());
}

}  // namespace
}  // namespace vandrelle::testkit
