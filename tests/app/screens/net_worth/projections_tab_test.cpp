/*
 * Tests of the projections tab, each starting from a fresh tab shown by ProjectionsTabTest. The
 * tests change assumptions by slider, by typed dialog or by the withdrawal-type buttons. They then
 * check row texts, the summary labels and the projected points held by the chart. Seeded balances,
 * held exchange rates and a renamed database table show how the start value and the history
 * section react. Points are read from projectionChart, so they show what the tab last handed the
 * chart.
 */
#include "app/screens/net_worth/projections_tab.h"

#include <gtest/gtest.h>

#include "app/providers/providers.h"
#include "app/screens/net_worth/typed_value_dialog.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/net_worth_chart.h"
#include "platform/sql/sql_session.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/net_worth/projections_tab_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using Field = projections::AssumptionField;

// Reads the chart's points rather than recomputing them, so each check covers the tab-to-chart
// path as well.
const std::vector<ProjectionPoint>& points(ProjectionsTab& tab) { return tab.projectionChart().points(); }

// With no accounts the projection starts at 0 and runs years 0 through 25, which gives 26 points.
TEST_F(ProjectionsTabTest, DefaultsFromZeroProjectTwentyFiveYearsWithoutWithdrawal) {
  auto& tab = showTab();
  ASSERT_EQ(26u, points(tab).size());
  EXPECT_EQ(0, points(tab)[0].year);
  EXPECT_DOUBLE_EQ(0, points(tab)[0].nominalValue);
  EXPECT_NEAR(6136.29, points(tab)[1].nominalValue, 0.01);
  EXPECT_NEAR(6015.97, points(tab)[1].realValue, 0.01);
  EXPECT_NEAR(292867.26, points(tab)[25].nominalValue, 0.01);
  EXPECT_NEAR(178511.64, points(tab)[25].realValue, 0.01);
  // The retirement value is the real value at year 25, rounded: 178511.64 shows as €178512.
  EXPECT_EQ("€178512", summaryText("retirement_value"));
  // 4% of the €178512 retirement value is 7140.48, shown as €7140/yr.
  EXPECT_EQ("€7140/yr", summaryText("annual_withdrawal"));
  const std::pair<Field, const char*> texts[] = {
      {Field::monthlyContribution, "€500"}, {Field::contributionYears, "25 yrs"}, {Field::expectedReturn, "5.0%"},
      {Field::inflation, "2.0%"},           {Field::totalYears, "25 yrs"},        {Field::withdrawAfterYears, "25 yrs"},
      {Field::withdrawalRate, "4.0%"}};
  for (const auto& [field, text] : texts) EXPECT_EQ(text, valueText(field)) << text;
  EXPECT_TRUE(WidgetFinder::isShowing(tab.row(Field::withdrawalRate)));
  EXPECT_FALSE(WidgetFinder::isShowing(tab.row(Field::fixedMonthlyWithdrawal)));
  EXPECT_NEAR(0.35, sliderValue(Field::expectedReturn), 1e-12);
}

TEST_F(ProjectionsTabTest, StartsFromTheNetWorthInTheBaseCurrency) {
  seedBalance("eur", 10000, "EUR");
  auto& tab = showTab();
  // The projection's start follows the net worth, so the point count stays at 26 while the first
  // value changes.
  ASSERT_TRUE(pumpUntil([&] { return points(tab)[0].nominalValue == 10000; }));
  seedBalance("usd", 1100, "USD");
  // Adding 1100 USD at a rate of 1.1 adds 1000 EUR, giving 11000. A tolerance is used because the
  // conversion is floating point.
  ASSERT_TRUE(pumpUntil([&] { return std::abs(points(tab)[0].nominalValue - 11000) < 1e-6; }))
      << points(tab)[0].nominalValue << ": 1100 dollars are 1000 euros at 1.1";
  EXPECT_EQ(26u, points(tab).size());
}

// With rates held, the net-worth provider already has a value, yet the tab keeps a start of 0
// until the rates arrive.
TEST_F(ProjectionsTabTest, WhileTheNetWorthLoadsTheProjectionStartsFromZero) {
  seedBalance("usd", 1100, "USD");
  world_.holdRates();
  auto* tab = Gtk::manage(new ProjectionsTab(world_.context()));
  world_.show(*tab);
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(netWorthProvider).hasValue(); }));
  ASSERT_TRUE(pumpPending());
  EXPECT_DOUBLE_EQ(0, tab->startValue());
  EXPECT_DOUBLE_EQ(0, points(*tab)[0].nominalValue);
  world_.releaseRates();
  // Releasing the rates converts 1100 USD to 1000 EUR, and the projection restarts from there.
  ASSERT_TRUE(pumpUntil([&] { return std::abs(points(*tab)[0].nominalValue - 1000) < 1e-6; }));
}

TEST_F(ProjectionsTabTest, SlidersFollowTheirScales) {
  showTab();
  // Slider positions map to values that are not linear. On the return slider 0.2 is 0% and 0.8 is
  // 20%, and on the contribution slider halfway is €6250, not half of €50000.
  const std::tuple<Field, double, const char*> moves[] = {
      {Field::monthlyContribution, 1, "€50000"}, {Field::monthlyContribution, 0.5, "€6250"},
      {Field::monthlyContribution, 0, "€0"},     {Field::expectedReturn, 0, "-50.0%"},
      {Field::expectedReturn, 0.2, "0.0%"},      {Field::expectedReturn, 0.8, "20.0%"},
      {Field::expectedReturn, 1, "50.0%"},       {Field::inflation, 3.3, "3.3%"},
      {Field::totalYears, 12.4, "12 yrs"},
  };
  for (const auto& [field, position, text] : moves) {
    slide(field, position);
    EXPECT_EQ(text, valueText(field)) << text;
  }
  // Sliding to 12.4 leaves the years slider at 12, so the projection has 13 points (years 0 to
  // 12).
  EXPECT_DOUBLE_EQ(12, sliderValue(Field::totalYears)) << "the year slider rests on the whole year";
  EXPECT_EQ(13u, points(tab()).size());
  // Typing 5 puts the return slider back at 0.35, the same spot as the default in the first test.
  typeValue(Field::expectedReturn, "5");
  EXPECT_NEAR(0.35, sliderValue(Field::expectedReturn), 1e-12);
}

TEST_F(ProjectionsTabTest, TypedValuesAreClampedAndYearsRounded) {
  showTab();
  // The dialog opens with the current value in two decimals, here 25 years shown as "25.00".
  EXPECT_EQ("25.00", openDialog(Field::totalYears));
  WidgetFinder::activate(*world_.modalHost().topContent(), "typed_value_cancel");
  ASSERT_TRUE(pumpUntil([&] { return !dialogOpen(); }));

  // A typed 100 is clamped to 20%. The inflation slider then sits at 8, its own end, while the row
  // keeps 20%.
  typeValue(Field::inflation, "100");
  EXPECT_EQ("20.0%", valueText(Field::inflation));
  EXPECT_DOUBLE_EQ(8, sliderValue(Field::inflation));
  // Typed years come to whole years within bounds: 0.4 becomes 1 and 60.6 becomes 60.
  typeValue(Field::contributionYears, "0.4");
  EXPECT_EQ("1 yrs", valueText(Field::contributionYears));
  typeValue(Field::totalYears, "60.6");
  EXPECT_EQ("60 yrs", valueText(Field::totalYears));
  // 60 years give 61 points, although the slider cannot go past 50.
  EXPECT_EQ(61u, points(tab()).size());
  EXPECT_DOUBLE_EQ(50, sliderValue(Field::totalYears)) << "the slider rests at its end";
  slide(Field::inflation, 3);
  // Moving another slider redraws the tab. The check guards against the pinned years slider
  // pushing its 50 back into the assumptions in place of 60.
  EXPECT_EQ(60, tab().assumptions().totalYears) << "a redraw does not write the track's end back";
  EXPECT_EQ("60 yrs", valueText(Field::totalYears));
  EXPECT_DOUBLE_EQ(50, sliderValue(Field::totalYears));
  EXPECT_EQ(61u, points(tab()).size());
}

TEST_F(ProjectionsTabTest, NoNumberCancelAndAClickOutsideLeaveTheValue) {
  showTab();
  // Text that is not a number closes the dialog and keeps the old rate.
  typeValue(Field::withdrawalRate, "abc");
  EXPECT_EQ("4.0%", valueText(Field::withdrawalRate));

  openDialog(Field::withdrawalRate);
  WidgetFinder::activate(*world_.modalHost().topContent(), "typed_value_cancel");
  ASSERT_TRUE(pumpUntil([&] { return !dialogOpen(); }));
  EXPECT_EQ("4.0%", valueText(Field::withdrawalRate));

  openDialog(Field::withdrawalRate);
  auto& panel = dynamic_cast<TypedValuePanel&>(*world_.modalHost().topContent());
  panel.entry().set_text("7");
  ASSERT_TRUE(waitUntilOnScreen(panel));
  // The scrims of the dialogs closed before may not be gone yet.
  Gtk::Widget* scrim = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    for (auto* widget : WidgetFinder::findAllByName(world_.modalHost(), "modal_scrim"))
      if (widget->get_mapped()) scrim = widget;
    return scrim != nullptr;
  }));
  // A click at (5, 5) on the scrim lands outside the panel and closes the dialog without applying
  // the typed 7.
  WidgetFinder::clickAt(*scrim, 5, 5);
  ASSERT_TRUE(pumpUntil([&] { return !dialogOpen(); }));
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ("4.0%", valueText(Field::withdrawalRate));
  EXPECT_DOUBLE_EQ(4, tab().assumptions().withdrawalRate);
}

TEST_F(ProjectionsTabTest, EnterAppliesTheTypedValueAndEscapeClosesWithout) {
  showTab();
  openDialog(Field::inflation);
  auto* panel = dynamic_cast<TypedValuePanel*>(world_.modalHost().topContent());
  panel->entry().set_text("3");
  ASSERT_TRUE(waitUntilOnScreen(*panel));
  // Return only reaches the dialog once its entry has focus, so the test waits for that focus
  // before pressing.
  ASSERT_TRUE(pumpUntil([&] { return world_.window().get_focus() == &panel->entry(); })) << "the field takes the keyboard";
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(pumpUntil([&] { return !dialogOpen(); }));
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ("3.0%", valueText(Field::inflation));

  openDialog(Field::inflation);
  panel = dynamic_cast<TypedValuePanel*>(world_.modalHost().topContent());
  panel->entry().set_text("5");
  ASSERT_TRUE(waitUntilOnScreen(*panel));
  // Escape closes the dialog without applying, so inflation stays at the 3% applied before.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  ASSERT_TRUE(pumpUntil([&] { return !dialogOpen(); }));
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ("3.0%", valueText(Field::inflation));
}

// The withdrawal_type_1 button switches to fixed mode. That hides the rate row and shows the fixed
// row, whose default of €2000 a month becomes €24000/yr in the summary.
TEST_F(ProjectionsTabTest, FixedWithdrawalReplacesTheRateRowAndTheSummary) {
  auto& tab = showTab();
  WidgetFinder::click(WidgetFinder::requireByName(tab, "withdrawal_type_1"));
  ASSERT_TRUE(pumpUntil([&] { return tab.assumptions().useFixedWithdrawal; }));
  EXPECT_FALSE(WidgetFinder::isShowing(tab.row(Field::withdrawalRate)));
  ASSERT_TRUE(WidgetFinder::isShowing(tab.row(Field::fixedMonthlyWithdrawal)));
  EXPECT_EQ("Fixed monthly withdrawal", WidgetFinder::labelText(tab, "fixed_monthly_withdrawal_label"));
  EXPECT_EQ("€2000", valueText(Field::fixedMonthlyWithdrawal));
  EXPECT_EQ("€24000/yr", summaryText("annual_withdrawal"));

  // Switching back to withdrawal_type_0 restores both the 4% rate row and the summary based on the
  // rate.
  WidgetFinder::click(WidgetFinder::requireByName(tab, "withdrawal_type_0"));
  ASSERT_TRUE(pumpUntil([&] { return !tab.assumptions().useFixedWithdrawal; }));
  EXPECT_TRUE(WidgetFinder::isShowing(tab.row(Field::withdrawalRate)));
  EXPECT_FALSE(WidgetFinder::isShowing(tab.row(Field::fixedMonthlyWithdrawal)));
  EXPECT_EQ("4.0%", valueText(Field::withdrawalRate));
  EXPECT_EQ("€7140/yr", summaryText("annual_withdrawal"));
}

TEST_F(ProjectionsTabTest, FixedWithdrawalsAfterTenYearsTakeTheValueBelowZero) {
  auto& tab = showTab();
  WidgetFinder::click(WidgetFinder::requireByName(tab, "withdrawal_type_1"));
  ASSERT_TRUE(pumpUntil([&] { return tab.assumptions().useFixedWithdrawal; }));
  // With €2000 a month drawn from year 10 on, the savings run out and the last nominal value is
  // negative.
  slide(Field::withdrawAfterYears, 10);
  EXPECT_LT(points(tab).back().nominalValue, 0);
  // The chart's lower bound must sit below the last real value so that the line stays inside the
  // chart.
  EXPECT_LT(tab.projectionChart().canvas().painter().data().bounds.minY, points(tab).back().realValue);
}

TEST_F(ProjectionsTabTest, HistoryShowsTheTrendCardOrItsEmptyText) {
  // With no seeded data the history shows its empty text and has no chart.
  auto& empty = showTab();
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(empty, "history_empty")));
  EXPECT_TRUE(WidgetFinder::findLabelWithText(
      empty, "As you use the app, your historical net worth trend will appear here."));
  EXPECT_EQ(nullptr, empty.history().chart());

  seedBalance("eur", 2500, "EUR");
  // invalidateAll makes the providers reload, so the balance seeded after the tab was shown
  // reaches the history section.
  invalidateAll(world_.container());
  ASSERT_TRUE(pumpUntil([&] { return empty.history().chart() && WidgetFinder::isShowing(*empty.history().chart()); }));
  NetWorthChart& chart = *empty.history().chart();
  EXPECT_EQ("Net Worth Trend chart", chart.get_accessible()->get_name());
  EXPECT_TRUE(WidgetFinder::isShowing(chart.filterMenu()));
  // The trend chart has no subtitle of its own, so chart_subtitle shows the filter's label, "All".
  EXPECT_EQ("All", WidgetFinder::labelText(chart, "chart_subtitle")) << "no subtitle: the filter's label";
}

TEST_F(ProjectionsTabTest, AFailingSeriesShowsTheErrorAndLeavesTheRest) {
  // Renaming the holding_snapshots table makes the history's queries fail, which shows the error
  // state.
  pumpWait(DatabaseService::database().run([](SqlSession& session) {
    session.execute("ALTER TABLE holding_snapshots RENAME TO holding_snapshots_away");
  }));
  auto& tab = showTab();
  auto& error = WidgetFinder::requireByName(tab.history(), "async_error");
  ASSERT_TRUE(WidgetFinder::isShowing(error));
  const std::string text = WidgetFinder::labelText(error);
  // The error text starts with "Error: " and names the missing table.
  EXPECT_EQ(0u, text.find("Error: ")) << text;
  EXPECT_NE(std::string::npos, text.find("holding_snapshots")) << text;
  // The history error stays local: the assumptions card, the projection chart and the summary
  // still show their defaults.
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(tab, "assumptions_card")));
  EXPECT_TRUE(WidgetFinder::isShowing(tab.projectionChart()));
  EXPECT_EQ(26u, points(tab).size());
  EXPECT_EQ("€178512", summaryText("retirement_value"));
}

TEST_F(ProjectionsTabTest, ChartIsOneAccessibleElementOfItsHeight) {
  auto& tab = showTab(720);
  ProjectionChart& chart = tab.projectionChart();
  EXPECT_EQ("Projected net worth chart", std::string(chart.get_accessible()->get_name()));
  EXPECT_EQ(ProjectionChart::kHeight, chart.card().get_allocated_height());
  EXPECT_TRUE(WidgetFinder::findLabelWithText(chart, "Projected Net Worth (today's money)"));
  const LineChartData& data = chart.canvas().painter().data();
  ASSERT_EQ(1u, data.underLines.size());
  EXPECT_EQ(26u, data.underLines[0].size()) << "the nominal line under the real one";
  // The upper bound leaves 10% above the highest nominal value, the last one.
  EXPECT_NEAR(points(tab)[25].nominalValue * 1.1, data.bounds.maxY, 1e-6);
  // With a lowest value of 0 the lower bound comes out at -1000, below the line.
  EXPECT_DOUBLE_EQ(-1000, data.bounds.minY) << "the lowest value is the start, 0";
  EXPECT_EQ("Y+5", data.positionLabel(5));
  // Only whole-year positions get a label: 5 gives "Y+5" and 2.5 gives none.
  EXPECT_EQ("", data.positionLabel(2.5));
}

}  // namespace
}  // namespace vandrelle::testkit
