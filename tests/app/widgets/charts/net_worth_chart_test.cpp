/*
 * Tests the net-worth chart card on screen: its height at wide and compact widths, the range chips
 * and slider that choose a window of months, the latest value and change badge, malformed rows,
 * animations and keyboard use. The filter fixture seeds accounts and transactions, then feeds the
 * chart from `monthlyCashFlowProvider` through a listener, as its hosts do. Changing
 * `netWorthFilterProvider` then updates the series, the drop-down and the subtitle. Layout and
 * compact switching settle in later main-loop passes, so the tests pump until the expected state
 * is reached before they assert on it.
 */
#include "app/widgets/charts/net_worth_chart.h"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/settings.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "app/providers/providers.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/widgets/charts/net_worth_chart_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::ScreenWorld;
using NetWorthChartTest = testkit::NetWorthChartTest;

// True when the widget's style context carries the CSS class `name`; the tests use it for the
// chips' "selected" and the badge's "rising" and "falling" classes.
bool hasClass(Gtk::Widget& widget, const char* name) { return widget.get_style_context()->has_class(name); }

TEST_F(NetWorthChartTest, EmptySeriesShowsNoDataYetOnCardsOf300And360) {
  // Each pair is a window width and the card height expected at it: 360 wide gives the compact
  // card of 300, and 720 wide gives the wide card of 360.
  for (const auto& [width, height] : {std::pair{360, 300}, std::pair{720, 360}}) {
    showNetWorth({}, width);
    // The compact look follows the window's allocation in the next idle pass.
    ASSERT_TRUE(pumpUntil([&] { return chart().compact() == (width < 420) && chart().height() == height; })) << width;
    EXPECT_TRUE(chart().empty());
    Gtk::Label& empty = WidgetFinder::requireLabelWithText(chart(), "No data yet");
    EXPECT_TRUE(WidgetFinder::isShowing(empty)) << width;
    // The card's own allocation reaches the height in a later layout pass than `height()` does, so
    // the test pumps again.
    ASSERT_TRUE(pumpUntil([&] { return chart().card().get_allocated_height() == height; })) << width;
  }
}

TEST_F(NetWorthChartTest, CardHeightsAndAccessibleName) {
  showNetWorth(NetWorthChartTest::monthlySeries(30), 720);
  // 30 months at 720 wide give a card of 390, compared with 360 for an empty series at the same
  // width.
  EXPECT_EQ(390, chart().height());
  EXPECT_EQ("Net Worth Trend chart", chart().get_accessible()->get_name());
  showNetWorth(NetWorthChartTest::monthlySeries(30), 380);
  ASSERT_TRUE(pumpUntil([&] { return chart().compact(); }));
  // The compact card is laid out in the frames after the switch.
  pumpUntil([&] { return chart().height() == 460 && chart().filterMenu().get_allocated_width() == 150; });
  EXPECT_EQ(460, chart().height());
  EXPECT_TRUE(WidgetFinder::isShowing(chart().filterMenu()));
  EXPECT_EQ(150, chart().filterMenu().get_allocated_width());
  EXPECT_EQ(34, chart().filterMenu().get_allocated_height());
}

// 30 months from 2021-01 are indexes 0 to 29, with index 29 being Jun 2023, and "1Y" is a
// twelve-month window.
TEST_F(NetWorthChartTest, ThirtyMonthsSlidToElevenPointSixShowFebruaryToJanuary) {
  showNetWorth(NetWorthChartTest::monthlySeries(30, "2021-01"));
  EXPECT_EQ("1Y", chart().range());
  ASSERT_TRUE(WidgetFinder::isShowing(chart().slider()));
  // By default the window ends on the newest index, 29, and starts 11 months earlier at index 18,
  // Jul 2022.
  EXPECT_EQ("Jul 2022  →  Jun 2023", text("window_caption"));
  // The lowest end the slider allows is 11, the smallest end that still leaves twelve months
  // (indexes 0 to 11).
  EXPECT_DOUBLE_EQ(11, chart().slider().get_adjustment()->get_lower());
  EXPECT_DOUBLE_EQ(29, chart().slider().get_adjustment()->get_upper());
  EXPECT_DOUBLE_EQ(29, chart().slider().get_value());

  // 11.6 is expected to round to index 12, which gives a window from index 1 (Feb 2021) to index
  // 12 (Jan 2022).
  chart().slider().set_value(11.6);
  EXPECT_EQ(12, chart().windowEnd());
  EXPECT_EQ(1, chart().window().start);
  EXPECT_EQ("Feb 2021  →  Jan 2022", text("window_caption"));
  EXPECT_DOUBLE_EQ(12, chart().slider().get_value()) << "the slider rests on the whole index";
  EXPECT_EQ(12u, chart().canvas().painter().data().points.size());
  // Month 12 is worth 1000 + 12 * 250 = 4000.
  EXPECT_EQ("€4000", text("latest_value")) << "January 2022 is month 12";
  // The change from month 1 (1250) to month 12 (4000) is 2750, shown rounded to "+3k".
  EXPECT_EQ("+3k", text("change_badge"));
}

TEST_F(NetWorthChartTest, TappingTheSelectedChipAfterASlideReturnsToTheLatestMonth) {
  showNetWorth(NetWorthChartTest::monthlySeries(30));
  // Slides away from the newest month while the 1Y chip stays selected.
  chart().slideTo(15);
  ASSERT_EQ(15, chart().window().end);
  ASSERT_TRUE(hasClass(WidgetFinder::requireByName(chart(), "range_chip_1Y"), "selected"));
  // Clicking the chip that is already selected moves the window back to the newest month: it ends
  // at 29 and starts at 18.
  WidgetFinder::click(WidgetFinder::requireByName(chart(), "range_chip_1Y"));
  ASSERT_TRUE(pumpUntil([&] { return chart().window().end == 29; }));
  EXPECT_EQ(29, chart().windowEnd());
  EXPECT_EQ(18, chart().window().start);
}

TEST_F(NetWorthChartTest, ChipsChooseTheRangeAndAllNeverShowsASlider) {
  showNetWorth(NetWorthChartTest::monthlySeries(30));
  WidgetFinder::click(WidgetFinder::requireByName(chart(), "range_chip_All"));
  ASSERT_TRUE(pumpUntil([&] { return chart().range() == "All"; }));
  // "All" shows every month, so there is nothing for a slider to move.
  EXPECT_EQ(30u, chart().windowMonths().size());
  EXPECT_FALSE(WidgetFinder::isShowing(chart().slider()));
  EXPECT_TRUE(hasClass(WidgetFinder::requireByName(chart(), "range_chip_All"), "selected"));
  EXPECT_FALSE(hasClass(WidgetFinder::requireByName(chart(), "range_chip_1Y"), "selected"));
  chart().chooseRange("6M");
  // Choosing "6M" shortens the window, and the slider is expected to show again.
  EXPECT_EQ(6u, chart().windowMonths().size());
  EXPECT_TRUE(WidgetFinder::isShowing(chart().slider()));
}

TEST_F(NetWorthChartTest, AGrownSeriesKeepsTheWindowUntilAChipIsTapped) {
  showNetWorth(NetWorthChartTest::monthlySeries(30));
  chart().chooseRange("1Y");
  ASSERT_EQ(29, chart().windowEnd());
  // With 31 months, index 30 is now the newest, yet the window is expected to keep ending at 29
  // rather than follow it.
  chart().setSeries(NetWorthChartTest::monthlySeries(31), "EUR");
  EXPECT_EQ(29, chart().window().end) << "the window stays where it was";
  EXPECT_EQ("1Y", chart().range());
  chart().slideTo(12);
  // A window slid to 12 is also expected to stay at 12 when the series grows to 32 months.
  chart().setSeries(NetWorthChartTest::monthlySeries(32), "EUR");
  EXPECT_EQ(12, chart().window().end);
  chart().chooseRange("1Y");
  // Choosing the range again moves the window to the newest of the 32 months, index 30 + 1 = 31.
  EXPECT_EQ(31, chart().window().end);
}

TEST_F(NetWorthChartTest, WithoutFilterOrSubtitleTheSubtitleLineIsEmptyAndKeepsItsHeight) {
  // A subtitle is given, but `showFilter` is left unset, so the drop-down is not expected to show.
  showChart({.series = NetWorthChartTest::monthlySeries(5), .currency = "EUR", .title = "Balance Trend",
             .subtitle = "Everyday"});
  Gtk::Widget& subtitle = WidgetFinder::requireByName(chart(), "chart_subtitle");
  EXPECT_EQ("Everyday", text("chart_subtitle"));
  const int withText = subtitle.get_allocated_height();
  ASSERT_GT(withText, 0);

  // Without a subtitle the label is expected to stay shown and empty, at the same height, so the
  // layout below it does not shift.
  showChart({.series = NetWorthChartTest::monthlySeries(5), .currency = "EUR", .title = "Balance Trend"});
  Gtk::Widget& empty = WidgetFinder::requireByName(chart(), "chart_subtitle");
  EXPECT_EQ("", text("chart_subtitle"));
  EXPECT_TRUE(WidgetFinder::isShowing(empty));
  EXPECT_EQ(withText, empty.get_allocated_height());
  EXPECT_FALSE(WidgetFinder::isShowing(chart().filterMenu()));
  // The accessible name is the title followed by " chart".
  EXPECT_EQ("Balance Trend chart", chart().get_accessible()->get_name());
}

TEST_F(NetWorthChartTest, OneMonthIsOnePointWithPlusZeroNoSliderAndAnAxisPaddedByAHundred) {
  // A single month: there is no earlier value to compare with, and no other window to slide to.
  showNetWorth({{{"month", "2026-12"}, {"netWorth", 1250.0}}});
  EXPECT_EQ(1u, chart().canvas().painter().data().points.size());
  // A change of zero is written "+0" and styled as rising.
  EXPECT_EQ("+0", text("change_badge"));
  EXPECT_TRUE(hasClass(WidgetFinder::requireByName(chart(), "change_badge"), "rising"));
  EXPECT_EQ("€1250", text("latest_value"));
  EXPECT_FALSE(WidgetFinder::isShowing(chart().slider()));
  // With one value the axis is padded 100 each way: 1250 - 100 = 1150 and 1250 + 100 = 1350.
  EXPECT_DOUBLE_EQ(1150, chart().canvas().painter().data().bounds.minY);
  EXPECT_DOUBLE_EQ(1350, chart().canvas().painter().data().bounds.maxY);
}

TEST_F(NetWorthChartTest, AFallingWindowShowsARedBadge) {
  // Twelve months falling 200 a month: 5000 - 11 * 200 = 2800, a change of -2200 shown as "-2k".
  showNetWorth(NetWorthChartTest::monthlySeries(12, "2024-01", 5000, -200));
  EXPECT_EQ("-2k", text("change_badge")) << "5,000 down to 2,800";
  EXPECT_TRUE(hasClass(WidgetFinder::requireByName(chart(), "change_badge"), "falling"));
  EXPECT_FALSE(hasClass(WidgetFinder::requireByName(chart(), "change_badge"), "rising"));
}

TEST_F(NetWorthChartTest, AMalformedRowLeavesTheChartDrawing) {
  std::vector<ReportRow> series = NetWorthChartTest::monthlySeries(3, "2024-01");
  // Three bad rows follow: a month with "/" as separator, a non-numeric worth and a row with no
  // worth at all.
  series.push_back({{"month", "2024/04"}, {"netWorth", 9999.0}});
  series.push_back({{"month", "2024-05"}, {"netWorth", "lots"}});
  series.push_back({{"month", "2024-06"}});
  showNetWorth(series);
  // All three bad rows are expected to be dropped, which leaves the three good months.
  EXPECT_EQ(3u, chart().windowMonths().size());
  // The last good month is 1000 + 2 * 250 = 1500.
  EXPECT_EQ("€1500", text("latest_value"));
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, chart().get_allocated_width(),
                                             chart().get_allocated_height());
  auto cr = Cairo::Context::create(surface);
  // Draws the whole chart into an offscreen ARGB image the size of its allocation, through the GTK
  // 3 C draw call, and expects no exception.
  EXPECT_NO_THROW(gtk_widget_draw(GTK_WIDGET(chart().gobj()), cr->cobj()));
  EXPECT_TRUE(testkit::waitForNextFrame(chart()));
}

TEST_F(NetWorthChartTest, AWindowChangeMovesThePointsAndAnotherLengthCrossFades) {
  showNetWorth(NetWorthChartTest::monthlySeries(30));
  auto settings = Gtk::Settings::get_default();
  // Animations are switched on so that window changes animate; they are switched off again at the
  // end of the test.
  settings->property_gtk_enable_animations() = true;
  LineChartCanvas& canvas = chart().canvas();
  // Sliding keeps twelve points before and after, so the points are expected to move rather than
  // cross-fade.
  chart().slideTo(20);
  EXPECT_TRUE(canvas.changing());
  EXPECT_FALSE(canvas.painter().crossFading()) << "twelve points before and after: they move";
  ASSERT_TRUE(pumpUntil([&] { return !canvas.changing(); }));
  // Going from 12 to 6 points changes the length, which is expected to cross-fade; the painter's
  // data already holds the 6 new points.
  chart().chooseRange("6M");
  EXPECT_TRUE(canvas.painter().crossFading());
  EXPECT_EQ(6u, canvas.painter().data().points.size()) << "hit tests answer for the new window at once";
  ASSERT_TRUE(pumpUntil([&] { return !canvas.changing(); }));
  settings->property_gtk_enable_animations() = false;
}

TEST_F(NetWorthChartTest, KeyboardChoosesAChipAndEscapeClosesTheDropDown) {
  showNetWorth(NetWorthChartTest::monthlySeries(30));
  testkit::giveKeyboardFocus(world_.window());
  WidgetFinder::requireByName(chart(), "range_chip_3Y").grab_focus();
  // Return on the focused 3Y chip is expected to choose that range.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(pumpUntil([&] { return chart().range() == "3Y"; }));
  // Tab is expected to move focus from the 3Y chip to the 5Y chip that follows it.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Tab);
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::requireByName(chart(), "range_chip_5Y").has_focus(); }));

  chart().filterMenu().grab_focus();
  // Return on the focused menu button opens its popover, and Escape below is expected to close it.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(pumpUntil([&] { return chart().filterMenu().popover().get_visible(); }));
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  ASSERT_TRUE(pumpUntil([&] { return !chart().filterMenu().popover().get_visible(); }));
}

// The drop-down on the real store: two accounts, one of each kind.
class NetWorthChartFilterTest : public NetWorthChartTest {
 protected:
  // Account "a" (checking) gets 500 and account "b" (broker) gets 1200, so all accounts together
  // come to 1700.
  NetWorthChartFilterTest() {
    world_.seedAccount(Account({.id = "a", .name = "Everyday", .type = "checking"}));
    world_.seedAccount(Account({.id = "b", .name = "Brokerage", .type = "broker"}));
    world_.seedTransactions({ScreenWorld::transaction("t1", "a", 500, true, "Salary"),
                             ScreenWorld::transaction("t2", "b", 1200, true, "Salary")});
  }

  // The chart as its hosts use it: fed by monthlyCashFlowProvider.
  void showFedChart() {
    ProviderContainer& container = world_.container();
    showNetWorth({});
    // Only a series that has a value is passed on; a provider that is loading or has failed leaves
    // the chart as it was.
    auto feed = [this](const AsyncValue<std::vector<ReportRow>>& series) {
      if (series.hasValue()) chart().setSeries(series.value(), "EUR");
    };
    // The listener is kept in `feed_` for the fixture's lifetime, so later filter changes keep
    // reaching the chart.
    feed_ = container.listen(monthlyCashFlowProvider, feed);
    // Applies the value the provider holds now, so the chart does not wait for the next change.
    feed(container.read(monthlyCashFlowProvider));
    // Six choices: the four presets plus the two seeded accounts.
    ASSERT_TRUE(pumpUntil([&] { return chart().filterMenu().choices().size() == 6; })) << "the accounts arrive";
    ASSERT_TRUE(pumpUntil([&] { return !chart().empty(); })) << "the series arrives";
    ASSERT_TRUE(testkit::waitUntilOnScreen(chart().filterMenu()));
  }

  NetWorthFilter filter() { return world_.container().read(netWorthFilterProvider); }
  void setFilter(NetWorthFilter filter) {
    netWorthFilterProvider.notifierIn(world_.container()).setState(std::move(filter));
  }

  ScopedConnection feed_;
};

TEST_F(NetWorthChartFilterTest, TypesContainingCheckingShowLiquid) {
  showFedChart();
  EXPECT_EQ("All Accounts", chart().filterMenu().selectedText());
  EXPECT_EQ("All", text("chart_subtitle"));
  // A type list containing "checking" is expected to select "Liquid" in the menu, even though
  // "broker" is also in it.
  setFilter(NetWorthFilter({.accountTypes = std::vector<std::string>{"broker", "checking"}, .label = "Mixed"}));
  EXPECT_EQ("Liquid", chart().filterMenu().selectedText());
  // The subtitle shows the filter's label, "Mixed", and not the name of the menu entry.
  EXPECT_EQ("Mixed", text("chart_subtitle")) << "the subtitle line is the filter's own label";
}

TEST_F(NetWorthChartFilterTest, AFilterForAnAccountNotInTheListShowsAllAccountsAndStays) {
  showFedChart();
  // An account id that no seeded account has is expected to show "All Accounts", while the filter
  // itself keeps "gone".
  setFilter(NetWorthFilter({.accountId = "gone", .label = "Old"}));
  EXPECT_EQ("All Accounts", chart().filterMenu().selectedText());
  EXPECT_EQ("gone", filter().accountId());
}

TEST_F(NetWorthChartFilterTest, PickingAnAccountSetsItsFilterAndTheSeriesFollows) {
  showFedChart();
  // Before picking, both accounts count: 500 + 1200 = 1700.
  ASSERT_TRUE(pumpUntil([&] { return text("latest_value") == "€1700"; })) << text("latest_value");
  Gtk::MenuButton& menu = chart().filterMenu();
  WidgetFinder::click(menu);
  ASSERT_TRUE(pumpUntil([&] { return menu.get_popover()->get_visible(); }));
  Gtk::Widget& entry = WidgetFinder::requireByName(chart().filterMenu().popover(), "filter_choice_b");
  EXPECT_EQ("Brokerage", entry.get_accessible()->get_name());
  // Picking the broker account is expected to set an account filter, with no type list and the
  // account's name as its label.
  ASSERT_TRUE(WidgetFinder::activate(entry));
  EXPECT_EQ("b", filter().accountId());
  EXPECT_FALSE(filter().accountTypes());
  EXPECT_EQ("Brokerage", filter().label());
  ASSERT_TRUE(pumpUntil([&] { return text("latest_value") == "€1200"; })) << text("latest_value");
  EXPECT_EQ("Brokerage", chart().filterMenu().selectedText());
  EXPECT_EQ("Brokerage", text("chart_subtitle"));
  const auto& series = world_.container().read(monthlyCashFlowProvider);
  ASSERT_TRUE(series.hasValue());
  // The provider's newest row now holds only the broker account's 1200.
  EXPECT_DOUBLE_EQ(1200, series.value().back()["netWorth"].get<double>());
}

TEST_F(NetWorthChartFilterTest, PickingAPresetSetsItsTypes) {
  showFedChart();
  WidgetFinder::click(chart().filterMenu());
  ASSERT_TRUE(pumpUntil([&] { return chart().filterMenu().popover().get_visible(); }));
  // Liquid covers the checking account only, so the latest value is expected to drop to 500.
  ASSERT_TRUE(WidgetFinder::activate(chart().filterMenu().popover(), "filter_choice_Liquid"));
  EXPECT_EQ("Liquid", filter().label());
  ASSERT_TRUE(pumpUntil([&] { return text("latest_value") == "€500"; })) << text("latest_value");
  // The popover is expected to close once a choice is picked.
  EXPECT_FALSE(chart().filterMenu().popover().get_visible());
}

}  // namespace
}  // namespace vandrelle
