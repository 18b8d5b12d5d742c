/*
 * Widget tests of CategoryPieChart on a shown page. The tests cover legend order and texts,
 * accessible names and roles, the compact layout below 420 pixels, income wording, history
 * fetches, empty data and entries that are not above zero. A history fetch runs as a ledger job:
 * showHistory sets loading at once, and the main loop must be pumped for the result to arrive. The
 * later test class seeds one transaction on each side of every window bound, so the legend names
 * show which dates a window took in.
 */
#include "app/widgets/charts/category_pie_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/services/ledger/database_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/widgets/charts/category_pie_chart_fixture.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::ScreenWorld;

using CategoryPieChartTest = testkit::CategoryPieChartTest;

// 1726/2976 = 58% and 1250/2976 = 42%. Untouched sections keep radius 40 and title offset 0.6.
TEST_F(CategoryPieChartTest, LegendSharesAndAmountsLargestFirst) {
  showCard(groceriesAndTravel());
  EXPECT_EQ((std::vector<std::string>{"Travel", "Groceries"}), legendTexts("legend_name"));
  EXPECT_EQ((std::vector<std::string>{"58%  (€1726)", "42%  (€1250)"}), legendTexts("legend_figures"));
  EXPECT_EQ("Spending by Category", WidgetFinder::labelText(card(), "chart_title"));
  const auto& sections = card().donut().painter().sections();
  ASSERT_EQ(2u, sections.size());
  EXPECT_EQ("58%", sections[0].title);
  EXPECT_EQ("42%", sections[1].title);
  EXPECT_DOUBLE_EQ(40, sections[0].radius);
  EXPECT_DOUBLE_EQ(0.6, sections[0].titleOffset);
  EXPECT_EQ("Spending categories panel", std::string(card().get_accessible()->get_name()));
  EXPECT_EQ("Spending categories chart", std::string(card().donut().get_accessible()->get_name()));
}

TEST_F(CategoryPieChartTest, AccessibleNamesForCardChartSectionsAndLegend) {
  showCard(groceriesAndTravel());
  EXPECT_EQ("Spending categories panel", std::string(card().get_accessible()->get_name()));
  auto chart = card().donut().get_accessible();
  EXPECT_EQ("Spending categories chart", std::string(chart->get_name()));
  // The ATK C functions need a mutable pointer to the object that gtkmm wraps.
  auto* atkChart = const_cast<AtkObject*>(chart->gobj());
  EXPECT_EQ(ATK_ROLE_CHART, atk_object_get_role(atkChart));
  ASSERT_EQ(2, atk_object_get_n_accessible_children(atkChart));
  std::vector<std::string> sections;
  for (int i = 0; i < 2; ++i) {
    // Each section is an accessible child of the chart. The reference this call returns is
    // released below.
    AtkObject* section = atk_object_ref_accessible_child(atkChart, i);
    sections.push_back(atk_object_get_name(section));
    EXPECT_EQ(atkChart, atk_object_get_parent(section));
    g_object_unref(section);
  }
  EXPECT_EQ((std::vector<std::string>{"Travel 58%", "Groceries 42%"}), sections);
  std::vector<std::string> rows;
  for (Gtk::Widget* row : WidgetFinder::findAllByName(card(), "legend_row")) rows.push_back(row->get_accessible()->get_name());
  // A legend row's accessible name is its name and figures joined by a space.
  EXPECT_EQ((std::vector<std::string>{"Travel 58%  (€1726)", "Groceries 42%  (€1250)"}), rows);
  // The history button's accessible name is read from its first child.
  EXPECT_EQ("Historical Snapshot",
            std::string(static_cast<Gtk::Container&>(card().historyButton()).get_children().front()->get_accessible()->get_name()));
}

TEST_F(CategoryPieChartTest, CompactBelow420WideFrom420) {
  showCard(groceriesAndTravel(), 419);
  // At 419 pixels the card is compact: 420 tall, with a single "Total Spending · €2976" line and a
  // hole radius of 34.
  ASSERT_TRUE(pumpUntil([&] { return card().card().get_allocated_height() == 420; }));
  EXPECT_TRUE(card().compact());
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(card(), "total_line")));
  EXPECT_EQ("Total Spending · €2976", WidgetFinder::labelText(card(), "total_line"));
  EXPECT_DOUBLE_EQ(34, card().donut().painter().holeRadius());

  // At exactly 420 pixels the card switches to the wide layout: 320 tall, with a caption above the
  // amount and a hole radius of 40.
  world_.show(page(), 420);
  ASSERT_TRUE(pumpUntil([&] { return card().card().get_allocated_height() == 320; }));
  EXPECT_FALSE(card().compact());
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(card(), "total_line")));
  auto& caption = WidgetFinder::requireByName(card(), "total_caption");
  auto& amount = WidgetFinder::requireByName(card(), "total_amount");
  EXPECT_EQ("Total Spending", WidgetFinder::labelText(caption));
  EXPECT_EQ("€2976", WidgetFinder::labelText(amount));
  int captionX = 0, captionY = 0, amountX = 0, amountY = 0;
  ASSERT_TRUE(caption.translate_coordinates(card(), 0, 0, captionX, captionY));
  ASSERT_TRUE(amount.translate_coordinates(card(), 0, 0, amountX, amountY));
  EXPECT_LT(captionY, amountY) << "caption over amount";
  EXPECT_DOUBLE_EQ(40, card().donut().painter().holeRadius());

  // Crossing back under 420 restores the compact height, so the switch works in both directions.
  world_.show(page(), 419);
  ASSERT_TRUE(pumpUntil([&] { return card().card().get_allocated_height() == 420; })) << "back across the line";
}

// The income flag changes the title, the total line and the accessible name.
TEST_F(CategoryPieChartTest, IncomeCardTexts) {
  showCard(groceriesAndTravel(), 419, true);
  ASSERT_TRUE(pumpUntil([&] { return card().compact(); }));
  EXPECT_EQ("Income by Category", WidgetFinder::labelText(card(), "chart_title"));
  EXPECT_EQ("Total Income · €2976", WidgetFinder::labelText(card(), "total_line"));
  EXPECT_EQ("Income categories panel", std::string(card().get_accessible()->get_name()));
}

TEST_F(CategoryPieChartTest, EmptyHistoryShowsNoDataInItsKeyWithItsButton) {
  // A transaction a year back gives the net-worth series its months; the
  // last six months have no spending.
  world_.seedAccount(ScreenWorld::account("a"));
  world_.seedTransactions({ScreenWorld::transaction("old", "a", 30, false, "Pets", "EUR", localDate(2025, 11, 2))});
  showCard(groceriesAndTravel());
  ASSERT_TRUE(pumpUntil([&] { return card().historyButton().offered(); }));
  // The last six months hold no spending, so the card shows "No data in" plus the key, hides the
  // title, keeps the history button and shrinks to 240.
  card().showHistory("last_6m");
  ASSERT_TRUE(pumpUntil([&] { return !card().loading(); }));
  EXPECT_EQ("No data in last_6m", WidgetFinder::labelText(card(), "empty_text"));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(card(), "empty_text")));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(card(), "chart_title")));
  EXPECT_TRUE(WidgetFinder::isShowing(card().historyButton()));
  ASSERT_TRUE(pumpUntil([&] { return card().card().get_allocated_height() == 240; }));

  card().historyButton().openMenu();
  // Choosing the LIVE entry clears the history key and shows the host's figures again.
  ASSERT_TRUE(WidgetFinder::activate(card().historyButton().menu(), "history_entry_LIVE"));
  EXPECT_EQ(std::nullopt, card().historyKey());
  EXPECT_EQ((std::vector<std::string>{"Travel", "Groceries"}), legendTexts("legend_name"));
}

TEST_F(CategoryPieChartTest, NoFiguresShowNoData) {
  // An empty object of totals gives "No data" at the same 240 height.
  showCard(CategoryTotals::object());
  EXPECT_EQ("No data", WidgetFinder::labelText(card(), "empty_text"));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(card(), "empty_text")));
  EXPECT_EQ(240, card().card().get_allocated_height());
}

TEST_F(CategoryPieChartTest, HistoryFetchShowsSpinnerThenItsFiguresUnderItsTitle) {
  world_.seedAccount(ScreenWorld::account("a"));
  world_.seedTransactions({ScreenWorld::transaction("t", "a", 80, false, "Health", "EUR", localDate(2026, 10, 2))});
  showCard(groceriesAndTravel());
  card().showHistory("2026-10");
  // The spinner and loading state appear at once, while the title changes only when the result
  // arrives.
  EXPECT_TRUE(card().loading());
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(card(), "chart_spinner")));
  EXPECT_EQ("Spending by Category", WidgetFinder::labelText(card(), "chart_title")) << "the title waits for the result";
  ASSERT_TRUE(pumpUntil([&] { return !card().loading(); }));
  EXPECT_EQ("History: 2026-10", WidgetFinder::labelText(card(), "history_title"));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(card(), "history_title")));
  // The single Health entry of 80 is 100% of its window.
  EXPECT_EQ((std::vector<std::string>{"100%  (€80)"}), legendTexts("legend_figures"));

  // While a history is shown, new figures from the host are held back.
  card().setFigures(groceriesAndTravel(), "EUR");
  EXPECT_EQ((std::vector<std::string>{"100%  (€80)"}), legendTexts("legend_figures"))
      << "the host's new figures do not replace the history";
}

TEST_F(CategoryPieChartTest, LiveChosenBeforeAFetchEndsStaysLive) {
  world_.seedAccount(ScreenWorld::account("a"));
  world_.seedTransactions({ScreenWorld::transaction("t", "a", 80, false, "Health", "EUR", localDate(2026, 10, 2))});
  showCard(groceriesAndTravel());
  card().showHistory("last_year");
  card().showHistory(std::nullopt);
  // Choosing live right after a history request clears loading at once.
  EXPECT_FALSE(card().loading()) << "live clears the spinner at once";
  // The ledger runs its jobs in order: one issued now ends after the fetch.
  testkit::pumpWait(DatabaseService::getSpendingByCategory(localDate(2026, 1, 1), localDate(2026, 12, 31)));
  // After the later job has been waited on, the pending callbacks, including the earlier fetch's
  // result, are delivered. The fetch's result is dropped, so the key stays empty and the host's
  // figures remain.
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_EQ(std::nullopt, card().historyKey());
  EXPECT_EQ((std::vector<std::string>{"Travel", "Groceries"}), legendTexts("legend_name"));
}

TEST_F(CategoryPieChartTest, NewerChoiceWinsOverAnEarlierFetch) {
  world_.seedAccount(ScreenWorld::account("a"));
  world_.seedTransactions({ScreenWorld::transaction("oct", "a", 80, false, "Health", "EUR", localDate(2026, 10, 2)),
                           ScreenWorld::transaction("nov", "a", 20, false, "Pets", "EUR", localDate(2026, 11, 2))});
  showCard(groceriesAndTravel());
  // Two requests in a row: only the newest key's result (November's Pets) is shown, even though
  // October's result also arrives.
  card().showHistory("2026-10");
  card().showHistory("2026-11");
  ASSERT_TRUE(pumpUntil([&] { return !card().loading(); }));
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_EQ("2026-11", card().historyKey());
  EXPECT_EQ((std::vector<std::string>{"Pets"}), legendTexts("legend_name"));
}

TEST_F(CategoryPieChartTest, EntryNotAboveZeroHasNoSectionButKeepsItsLegendRow) {
  CategoryTotals figures = CategoryTotals::object();
  figures["Groceries"] = 100.0;
  figures["Refunds"] = -20.0;
  showCard(figures);
  // The total is 100-20 = 80, so the shares are 100/80 = 125% and -20/80 = -25%. The refund keeps
  // its legend row, but its arc is empty.
  EXPECT_EQ((std::vector<std::string>{"125%  (€100)", "-25%  (€-20)"}), legendTexts("legend_figures"));
  EXPECT_EQ("Total Spending", WidgetFinder::labelText(card(), "total_caption"));
  EXPECT_EQ("€80", WidgetFinder::labelText(card(), "total_amount"));
  const auto arcs = donutArcs(card().donut().painter().sections(), 40);
  EXPECT_FALSE(arcs[0].empty());
  EXPECT_TRUE(arcs[1].empty());
}

TEST_F(CategoryPieChartTest, TotalOfZeroGivesEverySectionZeroPercent) {
  CategoryTotals figures = CategoryTotals::object();
  figures["Groceries"] = 0.0;
  figures["Travel"] = 0.0;
  showCard(figures);
  // With a total of 0, each share is 0% instead of a division by zero.
  EXPECT_EQ((std::vector<std::string>{"0%  (€0)", "0%  (€0)"}), legendTexts("legend_figures"));
}

// Transactions on both sides of every bound, each under a category named
// after its date, with "now" at 15 January 2024 10:00.
class CategoryPieChartWindowsTest : public testkit::CategoryPieChartTest {
 protected:
  void SetUp() override {
    // A fixed clock pins "now" to 15 January 2024 10:00 for the windows' relative keys.
    Clock::setNowForTesting(localDateTime(2024, 1, 15, 10, 0, 0));
    world_.seedAccount(ScreenWorld::account("a"));
    std::vector<Transaction> transactions;
    const struct {
      const char* category;
      LocalDateTime date;
    } dated[] = {
        {"end of 1999", localDateTime(1999, 12, 31, 23, 59, 59)},
        {"start of 2000", localDate(2000, 1, 1)},
        {"end of 2022", localDateTime(2022, 12, 31, 23, 59, 59)},
        {"start of 2023", localDate(2023, 1, 1)},
        {"end of June 2023", localDateTime(2023, 6, 30, 23, 59, 59)},
        {"start of July 2023", localDate(2023, 7, 1)},
        {"now", localDateTime(2024, 1, 15, 10, 0, 0)},
        {"after now", localDateTime(2024, 1, 15, 10, 0, 1)},
        {"end of January 2024", localDateTime(2024, 1, 31, 23, 59, 59)},
        {"start of February 2024", localDate(2024, 2, 1)},
        {"end of February 2024", localDateTime(2024, 2, 29, 23, 59, 59)},
        {"start of March 2024", localDate(2024, 3, 1)},
        {"end of November 2024", localDateTime(2024, 11, 30, 23, 59, 59)},
        {"start of December 2024", localDate(2024, 12, 1)},
        {"end of December 2024", localDateTime(2024, 12, 31, 23, 59, 59)},
        {"start of 2025", localDate(2025, 1, 1)},
    };
    // Counting gives each transaction a distinct id and amount (11, 12, …), so no two categories
    // tie.
    int id = 0;
    for (const auto& entry : dated) {
      ++id;
      transactions.push_back(
          ScreenWorld::transaction("t" + std::to_string(id), "a", 10.0 + id, false, entry.category, "EUR", entry.date));
    }
    world_.seedTransactions(std::move(transactions));
  }

  // Legend order follows amounts, so membership is compared as a set.
  std::set<std::string> shownCategories() {
    const auto names = legendTexts("legend_name");
    return {names.begin(), names.end()};
  }
};

TEST_F(CategoryPieChartWindowsTest, EachKeyTotalsItsWindow) {
  showCard(groceriesAndTravel());
  struct Case {
    const char* key;
    std::set<std::string> shown;
  };
  // last_6m runs from 2023-07-01 to 10:00:00 inclusive, so "end of June 2023" and "after now" fall
  // outside. overall begins on 1 January 2000, which excludes 1999. The window for 2024-02 ends on
  // the 29th, before "start of March 2024".
  const Case cases[] = {
      {"last_6m", {"start of July 2023", "now"}},
      {"last_year", {"start of 2023", "end of June 2023", "start of July 2023", "now"}},
      {"overall",
       {"start of 2000", "end of 2022", "start of 2023", "end of June 2023", "start of July 2023", "now"}},
      {"2024-02", {"start of February 2024", "end of February 2024"}},
      {"2024-12", {"start of December 2024", "end of December 2024"}},
  };
  for (const auto& c : cases) {
    card().showHistory(c.key);
    ASSERT_TRUE(pumpUntil([&] { return !card().loading(); })) << c.key;
    EXPECT_EQ(c.key, card().historyKey().value_or("none"));
    EXPECT_EQ(c.shown, shownCategories()) << c.key;
  }
}

TEST_F(CategoryPieChartWindowsTest, UnreadableKeyKeepsThePreviousView) {
  showCard(groceriesAndTravel());
  card().showHistory("2024-12");
  ASSERT_TRUE(pumpUntil([&] { return !card().loading(); }));
  // An unreadable key still ends loading, but the previous key, legend and title stay as they
  // were.
  card().showHistory("abc");
  ASSERT_TRUE(pumpUntil([&] { return !card().loading(); }));
  EXPECT_EQ("2024-12", card().historyKey());
  EXPECT_EQ((std::set<std::string>{"start of December 2024", "end of December 2024"}), shownCategories());
  EXPECT_EQ("History: 2024-12", WidgetFinder::labelText(card(), "history_title"));
}

}  // namespace
}  // namespace vandrelle
