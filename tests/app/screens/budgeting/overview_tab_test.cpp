/*
 * Tests the budgeting overview tab: four stat cards, the income versus expenses chart, and the
 * income and spending donuts. overviewOn() reaches the tab through the full page. showTab() mounts
 * the tab alone at a chosen width and feeds it again from three providers whenever any of them
 * changes, keeping those watches in watches_. Layout tests compare window coordinates from
 * placeOf() to check the width breakpoints for cards and donuts.
 */
#include "app/screens/budgeting/overview_tab.h"

#include <stdexcept>

#include "app/providers/providers.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using Tone = OverviewStatCard::Tone;

// A widget's top-left corner in window coordinates.
struct Place {
  int x, y;
};

class OverviewTabTest : public BudgetingTest {
 protected:
  // Seeds account a with at most one income row and one expense row. A zero amount adds no row, so
  // its category map stays empty.
  void seedMonth(double income, double expenses) {
    world_.seedAccount(ScreenWorld::account("a"));
    std::vector<Transaction> rows;
    if (income > 0) rows.push_back(ScreenWorld::transaction("in", "a", income, true, "Salary"));
    if (expenses > 0) rows.push_back(ScreenWorld::transaction("out", "a", expenses, false, "Groceries"));
    world_.seedTransactions(rows);
  }

  // The page's overview once its report is shown.
  OverviewTab& overviewOn(BudgetingScreen& page) {
    EXPECT_NE(nullptr, page.overview());
    OverviewTab& tab = *page.overview();
    // Card 3 stays empty until the report's figures arrive, so waiting on it waits for the report.
    EXPECT_TRUE(pumpUntil([&] { return !value(tab, 3).empty(); }));
    return tab;
  }

  // The overview alone as the page, fed by the providers as the page feeds
  // it, once the report and both category maps are there.
  OverviewTab& showTab(int width) {
    auto* tab = Gtk::manage(new OverviewTab(world_.context()));
    world_.show(*tab, width);
    ProviderContainer& container = world_.container();
    // feed() captures the container by reference and the tab by pointer, and it rereads all three
    // providers each time any one of them fires.
    auto feed = [&container, tab] {
      tab->show({.report = container.read(monthlyReportProvider),
                 .spending = container.read(spendingByCategoryProvider),
                 .income = container.read(incomeByCategoryProvider)});
    };
    // This replaces the watches made by an earlier showTab() call in the same test, so they stop
    // feeding the earlier tab.
    watches_.clear();
    watches_.emplace_back(container.watch(monthlyReportProvider, feed));
    watches_.emplace_back(container.watch(spendingByCategoryProvider, feed));
    watches_.emplace_back(container.watch(incomeByCategoryProvider, feed));
    // One direct feed shows whatever the providers already hold, before any watch fires.
    feed();
    EXPECT_TRUE(pumpUntil([&] {
      return container.read(monthlyReportProvider).hasValue() && container.read(spendingByCategoryProvider).hasValue() &&
             container.read(incomeByCategoryProvider).hasValue();
    }));
    // Donuts that appear with the figures are laid out in a later frame.
    EXPECT_TRUE(pumpUntil([&] {
      // The wait ends when the donuts are either hidden, because there is no category data, or
      // laid out across the full width.
      return !tab->donuts().get_visible() || tab->donuts().get_allocated_width() == width;
    }));
    // One more frame lets child positions settle before the tests read coordinates.
    EXPECT_TRUE(waitForNextFrame(*tab));
    return *tab;
  }

  static std::string value(OverviewTab& tab, std::size_t card) {
    return WidgetFinder::labelText(tab.card(card), "stat_value");
  }

  // Kept as a member so the connections outlive showTab() and last as long as the fixture.
  std::vector<ScopedConnection> watches_;

  Place placeOf(Gtk::Widget& widget) {
    int x = -1, y = -1;
    widget.translate_coordinates(world_.window(), 0, 0, x, y);
    return {x, y};
  }
};

// With no transactions, every month is zero. Savings still use the success tone at zero, the chart
// still gets twelve months, and the donuts stay hidden.
TEST_F(OverviewTabTest, TwelveMonthsAtZeroShowZeroAndSavingsInSuccess) {
  auto& tab = overviewOn(showPage());
  const char* labels[] = {"Avg Income", "Avg Expenses", "Avg Savings", "Savings Rate"};
  const char* values[] = {"€0", "€0", "€0", "0.0%"};
  const Tone tones[] = {Tone::success, Tone::danger, Tone::success, Tone::primary};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(labels[i], WidgetFinder::labelText(tab.card(i), "stat_label"));
    EXPECT_EQ(values[i], value(tab, i)) << labels[i];
    EXPECT_EQ(tones[i], tab.card(i).tone()) << labels[i];
    auto& valueLabel = WidgetFinder::requireByName(tab.card(i), "stat_value");
    // Each tone is also applied as a style class on the value label.
    EXPECT_TRUE(valueLabel.get_style_context()->has_class(OverviewStatCard::toneClass(tones[i])));
  }
  EXPECT_EQ(12u, tab.chart().painter().months().size());
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(tab, "overview_donuts")));
}

TEST_F(OverviewTabTest, AveragesCountEveryMonthOfTheReport) {
  seedMonth(4000, 1000);
  auto& tab = overviewOn(showPage());
  ASSERT_TRUE(pumpUntil([&] { return value(tab, 0) == "€333"; }));
  EXPECT_EQ("€83", value(tab, 1));
  EXPECT_EQ("€250", value(tab, 2));
  EXPECT_EQ("75.0%", value(tab, 3));
  EXPECT_EQ(Tone::success, tab.card(2).tone());
  // The card's accessible name joins its label and its value.
  EXPECT_EQ("Avg Savings €250", std::string(tab.card(2).get_accessible()->get_name()));
}

TEST_F(OverviewTabTest, ExpensesAboveIncomeShowNegativeSavingsInDanger) {
  seedMonth(1200, 2400);
  auto& tab = overviewOn(showPage());
  ASSERT_TRUE(pumpUntil([&] { return value(tab, 2) == "€-100"; }));
  // A negative average switches the savings card to the danger tone.
  EXPECT_EQ(Tone::danger, tab.card(2).tone());
  EXPECT_EQ("-100.0%", value(tab, 3));
}

TEST_F(OverviewTabTest, CardsShareOneRowOnlyAboveSevenHundred) {
  // A columns() of 1 lays the cards out in two rows of two. A value of 2 puts all four cards in
  // one row, left to right.
  for (const auto& [width, columns] : {std::pair{700, 1}, std::pair{701, 2}}) {
    auto& tab = showTab(width);
    EXPECT_EQ(columns, tab.cardColumns().columns()) << width;
    Place cards[4];
    for (std::size_t i = 0; i < 4; ++i) cards[i] = placeOf(tab.card(i));
    if (columns == 2) {
      for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(cards[0].y, cards[i].y) << width << " card " << i;
        EXPECT_LT(cards[i - 1].x, cards[i].x) << width << " card " << i;
      }
    } else {
      EXPECT_EQ(cards[0].y, cards[1].y) << width;
      EXPECT_EQ(cards[2].y, cards[3].y) << width;
      EXPECT_LT(cards[0].y, cards[2].y) << width;
      EXPECT_EQ(cards[0].x, cards[2].x) << width;
    }
  }
}

TEST_F(OverviewTabTest, DonutsSitSideBySideFromSevenHundredSixty) {
  seedMonth(4000, 1000);
  // At 759 the donuts are stacked, one gap apart. At 760 each donut takes half of the width less
  // the gap, so spending starts (760 - gap)/2 + gap to the right of income.
  for (const auto& [width, sideBySide] : {std::pair{759, false}, std::pair{760, true}}) {
    auto& tab = showTab(width);
    ASSERT_TRUE(WidgetFinder::isShowing(tab.incomeDonut())) << width;
    ASSERT_TRUE(WidgetFinder::isShowing(tab.spendingDonut())) << width;
    const Place income = placeOf(tab.incomeDonut());
    const Place spending = placeOf(tab.spendingDonut());
    if (sideBySide) {
      EXPECT_EQ(income.y, spending.y) << width;
      EXPECT_EQ((width - DonutHalves::kGap) / 2 + DonutHalves::kGap, spending.x - income.x) << width;
    } else {
      EXPECT_EQ(income.x, spending.x) << width;
      EXPECT_EQ(tab.incomeDonut().get_allocated_height() + DonutHalves::kGap, spending.y - income.y) << width;
    }
  }
}

// With no income, the income donut is hidden but spending keeps the right half. It sits at x =
// (1000 - gap)/2 + gap with width (1000 - gap)/2 instead of filling the row.
TEST_F(OverviewTabTest, AnEmptyMapLeavesItsHalfEmptyOnAWidePage) {
  seedMonth(0, 1000);
  auto& tab = showTab(1000);
  EXPECT_FALSE(WidgetFinder::isShowing(tab.incomeDonut()));
  ASSERT_TRUE(WidgetFinder::isShowing(tab.spendingDonut()));
  EXPECT_EQ((1000 - DonutHalves::kGap) / 2 + DonutHalves::kGap, placeOf(tab.spendingDonut()).x);
  EXPECT_EQ((1000 - DonutHalves::kGap) / 2, tab.spendingDonut().get_allocated_width());
}

TEST_F(OverviewTabTest, AFailingReportShowsErrorAndTheMessage) {
  auto* tab = Gtk::manage(new OverviewTab(world_.context()));
  world_.show(*tab);
  // The spinner shows before any data arrives.
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(*tab, "overview_spinner")));
  tab->show({.report = AsyncValue<std::vector<ReportRow>>::failure(
                 std::make_exception_ptr(std::runtime_error("the ledger store is closed")))});
  ASSERT_TRUE(pumpPending());
  auto& error = WidgetFinder::requireByName(*tab, "overview_error");
  EXPECT_TRUE(WidgetFinder::isShowing(error));
  // The exception's message follows the "Error: " prefix, and the cards are hidden.
  EXPECT_EQ("Error: the ledger store is closed", WidgetFinder::labelText(error));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(*tab, "overview_cards")));
}

TEST_F(OverviewTabTest, ChartIsOneAccessibleChartOfItsHeight) {
  // At 380 the chart uses its compact height, and at 420 its full height.
  for (const auto& [width, height] : {std::pair{380, IncomeExpenseChart::kCompactHeight},
                                      std::pair{420, IncomeExpenseChart::kHeight}}) {
    auto& tab = showTab(width);
    auto& chart = tab.chart();
    EXPECT_EQ(height, chart.get_allocated_height()) << width << " (chart " << chart.get_allocated_width() << ")";
    auto accessible = chart.get_accessible();
    EXPECT_EQ("Income versus expenses chart", std::string(accessible->get_name()));
    EXPECT_EQ(Atk::ROLE_CHART, accessible->get_role());
    // With no accessible children, the chart is exposed as one object.
    EXPECT_EQ(0, atk_object_get_n_accessible_children(accessible->gobj()));
  }
  // Each showTab() call mounts a new tab, so these two lookups run on separate tabs.
  EXPECT_TRUE(WidgetFinder::findLabelWithText(showTab(420), "Income vs Expenses"));
  EXPECT_TRUE(WidgetFinder::findLabelWithText(showTab(420), "Expenses"));
}

}  // namespace
}  // namespace vandrelle::testkit
