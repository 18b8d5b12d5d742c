/*
 * Drives BudgetsTab in two ways. One is direct, handing it budget and spending values through
 * show(). The other goes through a full page over the store, where chooseHistory starts queries
 * for a past month or an averaged range. The helpers build those values and read a card back into
 * a ShownCard of label texts, over flag, bar progress and bar colour. History checks follow a
 * fixed order: choose a key, then settle, which waits for the history load to end and drains the
 * ledger queue. The one test that moves the clock puts it back before it ends.
 */
#include "app/screens/budgeting/budgets_tab.h"

#include <stdexcept>
#include <tuple>

#include "app/widgets/theme_host.h"
#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/progress_bar.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using Inputs = BudgetsTab::Inputs;

Budget budgetOf(const std::string& id, const std::string& category, double limit) {
  return Budget({.id = id, .category = category, .monthlyLimit = limit});
}

// Wraps a list as a loaded value, which the tab renders as cards.
AsyncValue<std::vector<Budget>> budgetList(std::vector<Budget> budgets) {
  return AsyncValue<std::vector<Budget>>::data(std::move(budgets));
}

AsyncValue<CategoryTotals> spendingMap(CategoryTotals totals) { return AsyncValue<CategoryTotals>::data(totals); }

// Builds the error that a failed AsyncValue carries; its message reappears after "Error: " on the
// tab.
std::exception_ptr failure(const char* message) { return std::make_exception_ptr(std::runtime_error(message)); }

// What a card shows, read off its widgets.
struct ShownCard {
  std::string amount;
  std::string used;
  std::string left;
  // Whether the "budget_over" marker is showing.
  bool over;
  // The bar's fraction, which the cases below show clamped to the range 0 to 1.
  double progress;
  // The bar's colour, compared with the theme's success and danger colours or the warning colour.
  Color fill;
};

class BudgetsTabTest : public BudgetingTest {
 protected:
  BudgetsTab& showTab(int width = ScreenWorld::kDefaultWidth) {
    // Gtk::manage hands ownership to the GTK parent that world_ puts the tab into, so the test
    // keeps only a reference.
    auto* tab = Gtk::manage(new BudgetsTab(world_.context()));
    world_.show(*tab, width);
    return *tab;
  }

  static ShownCard shown(BudgetCard& card) {
    // The bar is looked up by name and must be a ProgressBar; the reference dynamic_cast throws
    // std::bad_cast otherwise.
    auto& bar = dynamic_cast<ProgressBar&>(WidgetFinder::requireByName(card, "budget_bar"));
    return {.amount = WidgetFinder::labelText(card, "budget_amount"),
            .used = WidgetFinder::labelText(card, "budget_used"),
            .left = WidgetFinder::labelText(card, "budget_left"),
            .over = WidgetFinder::isShowing(WidgetFinder::requireByName(card, "budget_over")),
            .progress = bar.progress(),
            .fill = bar.fill()};
  }

  std::string caption(BudgetsTab& tab) { return WidgetFinder::labelText(tab, "budgets_caption"); }
  bool cardsShown(BudgetsTab& tab) { return WidgetFinder::isShowing(tab.cardColumns()); }
  std::string firstAmount(BudgetsTab& tab) { return WidgetFinder::labelText(*tab.cards().at(0), "budget_amount"); }

  // Waits for a history choice to end, and then for every ledger job issued
  // so far, so a late result would have arrived.
  void settle(BudgetsTab& tab) {
    ASSERT_TRUE(pumpUntil([&] { return !tab.loadingHistory(); }));
    pumpWait(DatabaseService::getBudgets());
    // pumpPending then runs the main-loop callbacks that those results queued.
    ASSERT_TRUE(pumpPending());
  }

  // All rows go to one account "a" in Groceries and EUR, with ids t0, t1 and so on, each at its
  // given time.
  void seedGroceries(const std::vector<std::pair<LocalDateTime, double>>& spending) {
    world_.seedAccount(ScreenWorld::account("a"));
    std::vector<Transaction> rows;
    for (std::size_t i = 0; i < spending.size(); ++i)
      rows.push_back(ScreenWorld::transaction("t" + std::to_string(i), "a", spending[i].second, false, "Groceries",
                                              "EUR", spending[i].first));
    world_.seedTransactions(rows);
  }

  const AppThemeColors& colors() { return ThemeHost::instance().colors(); }
};

TEST_F(BudgetsTabTest, EachCardComparesItsCategorysSpendingWithItsLimit) {
  auto& tab = showTab();
  // Six budgets in list order. Pets has no spending entry, Shopping has a limit of 0, and
  // Groceries appears twice with different limits, so both of its cards read the same 320.
  tab.show({.budgets = budgetList({budgetOf("1", "Groceries", 400), budgetOf("2", "Travel", 400),
                                   budgetOf("3", "Health", 400), budgetOf("4", "Pets", 400),
                                   budgetOf("5", "Shopping", 0), budgetOf("6", "Groceries", 250)}),
            .spending = spendingMap({{"Groceries", 320.0}, {"Travel", 400.0}, {"Health", 450.0}, {"Shopping", 30.0}})});
  ASSERT_EQ(6u, tab.cards().size());
  // Worked cases: 320 of 400 is 0.8 and green. 400 of 400 fills the bar, is not over and takes the
  // warning colour. 450 of 400 is over and the bar stops at 1. Spending above a zero limit is
  // over, yet it reads 0% used with an empty bar.
  const Color orange = BudgetProgress::kWarningColour;
  const struct {
    const char* amount;
    const char* used;
    const char* left;
    bool over;
    double progress;
    Color fill;
  } expected[] = {{"€320 of €400", "80% used", "€80 left", false, 0.8, colors().success},
                  {"€400 of €400", "100% used", "€0 left", false, 1, orange},
                  {"€450 of €400", "100% used", "€0 left", true, 1, colors().danger},
                  {"€0 of €400", "0% used", "€400 left", false, 0, colors().success},
                  {"€30 of €0", "0% used", "€0 left", true, 0, colors().danger},
                  {"€320 of €250", "100% used", "€0 left", true, 1, colors().danger}};
  // Cards are compared in the order the budgets were given, so the tab keeps list order,
  // duplicates included.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto card = shown(*tab.cards()[i]);
    EXPECT_EQ(expected[i].amount, card.amount) << i;
    EXPECT_EQ(expected[i].used, card.used) << i;
    EXPECT_EQ(expected[i].left, card.left) << i;
    EXPECT_EQ(expected[i].over, card.over) << i;
    EXPECT_DOUBLE_EQ(expected[i].progress, card.progress) << i;
    EXPECT_EQ(expected[i].fill, card.fill) << i;
  }
  // The card's accessible name joins category, amount, an OVER marker when over, percentage and
  // remainder.
  EXPECT_EQ("Health, €450 of €400, OVER, 100% used, €0 left",
            std::string(tab.cards()[2]->face().face().get_accessible()->get_name()));
  // With no history chosen, the caption names the live month.
  EXPECT_EQ("Current Month", caption(tab));
}

TEST_F(BudgetsTabTest, LoadingFailedAndEmptyBudgetLists) {
  auto& tab = showTab();
  // Before show() is ever called, the tab shows its spinner.
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(tab, "budgets_spinner")));
  tab.show({.budgets = AsyncValue<std::vector<Budget>>::failure(failure("disk gone"))});
  EXPECT_EQ("Error: disk gone", WidgetFinder::labelText(tab, "budgets_error"));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(tab, "budgets_error")));
  // An empty budget list shows the empty state even though spending has data, and it hides both
  // the caption and the history button.
  tab.show({.budgets = budgetList({}), .spending = spendingMap({{"Groceries", 5.0}})});
  auto& empty = WidgetFinder::requireByName(tab, "budgets_empty");
  EXPECT_TRUE(WidgetFinder::isShowing(empty));
  EXPECT_EQ("No budgets yet", WidgetFinder::labelText(empty, "empty_title"));
  EXPECT_EQ("Tap + to create your first budget", WidgetFinder::labelText(empty, "empty_hint"));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(tab, "budgets_caption")));
  EXPECT_FALSE(WidgetFinder::isShowing(tab.historyButton()));
}

TEST_F(BudgetsTabTest, TheLiveCardsKeepTheirFiguresWhileSpendingReloadsOrFails) {
  auto& tab = showTab();
  const auto budgets = budgetList({budgetOf("1", "Groceries", 400)});
  const auto spending = spendingMap({{"Groceries", 320.0}});
  tab.show({.budgets = budgets, .spending = spending});
  EXPECT_EQ("€320 of €400", firstAmount(tab));
  // A reloading spending value keeps the last figures on the cards instead of blanking them.
  tab.show({.budgets = budgets, .spending = spending.reloading()});
  EXPECT_EQ("€320 of €400", firstAmount(tab));
  // A failed spending load also keeps them, and the cards stay visible rather than giving way to
  // an error.
  tab.show({.budgets = budgets, .spending = AsyncValue<CategoryTotals>::failure(failure("report failed"))});
  EXPECT_EQ("€320 of €400", firstAmount(tab));
  EXPECT_TRUE(cardsShown(tab));
  tab.show({.budgets = budgets, .spending = spendingMap({{"Groceries", 10.0}})});
  EXPECT_EQ("€10 of €400", firstAmount(tab));
}

TEST_F(BudgetsTabTest, TwoCardsARowOnlyAboveSevenHundred) {
  // At 700 the tab still uses one column at full width; 701 gives two columns, each (701 - 16) / 2
  // = 342 wide after integer division.
  for (const auto& [width, columns, cardWidth] : {std::tuple{700, 1, 700}, std::tuple{701, 2, (701 - 16) / 2}}) {
    auto& tab = showTab(width);
    tab.show({.budgets = budgetList({budgetOf("1", "Groceries", 400), budgetOf("2", "Travel", 100)}),
              .spending = spendingMap({})});
    // Layout is read only after the columns widget has its full width and a frame has been drawn;
    // before that, allocations could still hold an earlier size.
    ASSERT_TRUE(pumpUntil([&] { return tab.cardColumns().get_allocated_width() == width; })) << width;
    ASSERT_TRUE(waitForNextFrame(world_.window()));
    EXPECT_EQ(columns, tab.cardColumns().columns()) << width;
    EXPECT_EQ(cardWidth, tab.cards()[1]->get_allocated_width()) << width;
    // Comparing the y of the cards' parents tells whether both cards sit in one row.
    const bool sameRow = tab.cards()[0]->get_parent()->get_allocation().get_y() ==
                         tab.cards()[1]->get_parent()->get_allocation().get_y();
    EXPECT_EQ(columns == 2, sameRow) << width;
  }
}

TEST_F(BudgetsTabTest, AMonthOfHistoryShowsThatMonthsSpending) {
  // The 30 booked at 23:00 on the month's last day still counts in that month. The 500 on the next
  // month's first day does not, and 320 falls in the live month.
  seedGroceries({{localDate(2025, 11, 3), 120}, {localDate(2025, 11, 30) + std::chrono::hours(23), 30},
                 {localDate(2025, 12, 1), 500}, {ScreenWorld::kNow, 320}});
  auto& page = showPage();
  selectTab(page, 1);
  // The budget is inserted after the page is up, so the card has to arrive through the store's
  // update.
  pumpWait(DatabaseService::insertBudget(budgetOf("1", "Groceries", 400)));
  ASSERT_TRUE(pumpUntil([&] { return page.budgets()->cards().size() == 1; }));
  auto& tab = *page.budgets();
  ASSERT_TRUE(pumpUntil([&] { return firstAmount(tab) == "€320 of €400"; }));
  EXPECT_EQ("Current Month", caption(tab));

  // Month 2025-11 sums 120 and 30 to 150.
  tab.chooseHistory(std::string("2025-11"));
  auto& spinner = WidgetFinder::requireByName(tab, "budgets_history_spinner");
  // While the query runs, the spinner replaces the cards.
  EXPECT_TRUE(WidgetFinder::isShowing(spinner));
  EXPECT_FALSE(cardsShown(tab));
  int spinnerWidth = 0, spinnerHeight = 0;
  spinner.get_size_request(spinnerWidth, spinnerHeight);
  EXPECT_EQ(200, spinnerHeight);
  settle(tab);
  EXPECT_EQ("History: 2025-11", caption(tab));
  EXPECT_EQ("€150 of €400", firstAmount(tab));
  // The history button keeps the chosen key.
  EXPECT_TRUE(tab.historyButton().historyKey() == std::optional<std::string>("2025-11"));

  // A key that is not a month: the spinner stops and the view stays.
  tab.chooseHistory(std::string("2025-xx"));
  settle(tab);
  EXPECT_EQ("History: 2025-11", caption(tab));
  EXPECT_EQ("€150 of €400", firstAmount(tab));
  EXPECT_TRUE(cardsShown(tab));

  // Live needs no query: the cards are back before anything is pumped.
  tab.chooseHistory(std::nullopt);
  EXPECT_EQ("Current Month", caption(tab));
  EXPECT_EQ("€320 of €400", firstAmount(tab));
  EXPECT_FALSE(tab.loadingHistory());
}

TEST_F(BudgetsTabTest, RangesAverageTheirWindowOverTheirMonths) {
  struct RangeCase {
    const char* key;
    LocalDateTime now;
    const char* caption;
    const char* amount;
  };
  const RangeCase cases[] = {
      // 600 from 1 December 2025 on (the 30 November row is outside), over 6.
      {"last_6m", localDateTime(2026, 6, 15, 14, 0), "Average (last_6m)", "Avg €100 of €400"},
      // 1 June 2025 to now: 1530, a twelfth.
      {"last_year", localDateTime(2026, 6, 15, 14, 0), "Average (last_year)", "Avg €128 of €400"},
      // Everything since 2020 (1530), over 84 months in December 2026.
      {"overall", ScreenWorld::kNow, "Average (overall)", "Avg €18 of €400"},
      // January 2020 counts one month: a plain month's caption.
      {"overall", localDateTime(2020, 1, 20, 9, 0), "History: overall", "€0 of €400"},
  };
  seedGroceries({{localDate(2025, 6, 2), 600}, {localDate(2025, 11, 30), 330}, {localDate(2025, 12, 1), 250},
                 {localDate(2026, 3, 10), 200}, {localDate(2026, 6, 15), 150}});
  // Each case sets the clock first and then builds a fresh tab, so the range windows are measured
  // from that case's now.
  for (const auto& c : cases) {
    Clock::setNowForTesting(c.now);
    auto& tab = showTab();
    // Spending is left empty for the live view, so the figures checked come only from the history
    // query.
    tab.show({.budgets = budgetList({budgetOf("1", "Groceries", 400)}), .spending = spendingMap({})});
    tab.chooseHistory(std::string(c.key));
    settle(tab);
    EXPECT_EQ(c.caption, caption(tab)) << c.key << " at " << toIsoString(c.now);
    // Averages are rounded for display: 1530 / 12 = 127.5 shows as €128, and 1530 / 84 ≈ 18.2
    // shows as €18.
    EXPECT_EQ(c.amount, firstAmount(tab)) << c.key << " at " << toIsoString(c.now);
  }
  // The clock goes back to kNow so the last case's now does not stay set after this test.
  Clock::setNowForTesting(ScreenWorld::kNow);
}

TEST_F(BudgetsTabTest, OnlyTheNewestChoiceApplies) {
  // A dollar expense makes "overall" convert, so it waits while rates are held.
  seedGroceries({{localDate(2025, 11, 3), 120}});
  world_.seedAccount(ScreenWorld::account("usd", "USD"));
  // The dollar row falls outside 2025-11, so the month result stays 120.
  world_.seedTransactions({ScreenWorld::transaction("d", "usd", 80, false, "Groceries", "USD", localDate(2024, 5, 1))});
  auto& tab = showTab();
  tab.show({.budgets = budgetList({budgetOf("1", "Groceries", 400)}), .spending = spendingMap({{"Groceries", 7.0}})});

  // "overall" overtaken by a month: its result is dropped, never shown.
  tab.chooseHistory(std::string("overall"));
  tab.chooseHistory(std::string("2025-11"));
  bool overallShown = false;
  // The caption is sampled on every pump while the history load runs, to catch even a brief
  // display of the overtaken result.
  ASSERT_TRUE(pumpUntil([&] {
    overallShown = overallShown || caption(tab) == "Average (overall)";
    return !tab.loadingHistory();
  }));
  settle(tab);
  EXPECT_FALSE(overallShown);
  EXPECT_EQ("History: 2025-11", caption(tab));
  EXPECT_EQ("€120 of €400", firstAmount(tab));

  // Live while "overall" still loads: the live cards at once, and the late
  // result changes nothing.
  world_.holdRates();
  tab.chooseHistory(std::string("overall"));
  EXPECT_TRUE(tab.loadingHistory());
  EXPECT_FALSE(cardsShown(tab));
  tab.chooseHistory(std::nullopt);
  EXPECT_FALSE(tab.loadingHistory());
  EXPECT_EQ("Current Month", caption(tab));
  EXPECT_EQ("€7 of €400", firstAmount(tab));
  EXPECT_TRUE(cardsShown(tab));
  // Releasing the rates lets the stale overall result arrive, and settle waits until it has been
  // delivered.
  world_.releaseRates();
  settle(tab);
  EXPECT_EQ("Current Month", caption(tab));
  EXPECT_EQ("€7 of €400", firstAmount(tab));
  EXPECT_TRUE(cardsShown(tab));
}

}  // namespace
}  // namespace vandrelle::testkit
