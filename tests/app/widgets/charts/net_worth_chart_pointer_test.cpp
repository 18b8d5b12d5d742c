/*
 * Tests hovering over the net-worth chart with a real pointer, and saves screenshots of the chart
 * in several states under both themes. Pointer moves are only seen by the canvas in later
 * main-loop passes, so each test pumps the loop until `hoveredIndex` reaches the expected value
 * before it reads the tooltip. The screenshot fixture shows the chart once per theme, clears any
 * hover, runs an optional step, waits for a drawn frame and then writes the file. It applies the
 * light theme again at the end, so the tests that follow start in light.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/widgets/charts/net_worth_chart.h"
#include "tests/app/widgets/charts/net_worth_chart_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using NetWorthChartTest = testkit::NetWorthChartTest;
using Lines = std::vector<std::string>;

TEST_F(NetWorthChartTest, HoveringTheThirdPointShowsItsMonthOverItsValue) {
  showNetWorth(NetWorthChartTest::monthlySeries(5, "2024-01", 1000, 250.25));
  pointAtPoint(2);
  ASSERT_TRUE(pumpUntil([&] { return chart().canvas().hoveredIndex() == 2; }));
  EXPECT_EQ((Lines{"Mar 2024", "€1500.50"}), chart().canvas().tooltipLines());
  movePointerOffTheChart();
  // -1 is the canvas's value for no hovered point; the tooltip is expected to empty once it is
  // reached.
  ASSERT_TRUE(pumpUntil([&] { return chart().canvas().hoveredIndex() == -1; }));
  EXPECT_TRUE(chart().canvas().tooltipLines().empty());
}

// With x at 30% of the gap past the second point, the second point (index 1) is nearer; at 70% of
// the gap the third point (index 2) is nearer.
TEST_F(NetWorthChartTest, BetweenTwoPointsTheNearerOneByXIsHovered) {
  showNetWorth(NetWorthChartTest::monthlySeries(5, "2024-01"));
  LineChartCanvas& canvas = chart().canvas();
  const int width = canvas.get_allocated_width();
  const int height = canvas.get_allocated_height();
  // The pixel positions are read once from the settled layout, and both pointer moves below are
  // placed between them.
  const double second = canvas.painter().pointPixel(1, width, height)->x;
  const double third = canvas.painter().pointPixel(2, width, height)->x;
  // The cast truncates, e.g. 140 + 0.3 * 60 = 158 stays 158, which is still closer to the second
  // point.
  pointAtX(static_cast<int>(second + 0.3 * (third - second)));
  ASSERT_TRUE(pumpUntil([&] { return canvas.hoveredIndex() == 1; }));
  EXPECT_EQ("Feb 2024", canvas.tooltipLines().at(0));
  pointAtX(static_cast<int>(second + 0.7 * (third - second)));
  ASSERT_TRUE(pumpUntil([&] { return canvas.hoveredIndex() == 2; }));
  EXPECT_EQ("Mar 2024", canvas.tooltipLines().at(0));
}

// Screenshots of the chart in each state and both themes, kept in
// test-artifacts/ for a person to look at; nothing is compared pixel by pixel.
class NetWorthChartScreenshotTest : public NetWorthChartTest {
 protected:
  // Two and a half years that dip below zero and climb again.
  static std::vector<ReportRow> upsAndDowns() {
    // The 30 rows come newest first, while `values` is listed oldest first.
    std::vector<ReportRow> rows = monthlySeries(30, "2021-01");
    const double values[] = {-1800, -1500, -900, -1200, -400, 300,  900,   700,   1600,  2400,
                             2100,  3200,  4100, 3800,  4600, 5900, 5400,  6800,  7900,  7400,
                             8800,  9600,  9100, 10400, 11800, 11200, 12600, 13900, 13300, 14800};
    // `values[i]` goes to `rows[size - 1 - i]`, so values[0] = -1800 lands on the last row,
    // 2021-01, and 14800 lands on 2023-06.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[rows.size() - 1 - i]["netWorth"] = values[i];
    return rows;
  }

  // Shows the chart in each theme, runs `prepare`, and saves
  // net_worth_chart_`name`_<theme>.png of the window.
  void shoot(const std::string& name, int width, const std::function<void()>& prepare = nullptr) {
    for (const auto& [theme, themeName] :
         {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
      ThemeHost::instance().apply(*theme);
      showNetWorth(upsAndDowns(), width);
      // A width below 420 is expected to give the compact look: 380 is compact and 720 is not.
      ASSERT_TRUE(pumpUntil([&] { return chart().compact() == (width < 420); }));
      // Moves the pointer away first, so a tooltip from an earlier step or theme does not appear
      // in the picture.
      movePointerOffTheChart();
      ASSERT_TRUE(pumpUntil([&] { return chart().canvas().hoveredIndex() == -1; }));
      if (prepare) prepare();
      // Waits for a drawn frame so the saved image shows the state that was just set up.
      ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
      const auto path = testkit::saveScreenshot(world_.window(), "net_worth_chart_" + name + "_" + themeName + ".png");
      // Checks only that a non-empty file was written; the picture itself is not compared.
      EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }
    // Restores the light theme for the tests that run after this one.
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }
};

TEST_F(NetWorthChartScreenshotTest, Wide) { shoot("wide", 720); }

TEST_F(NetWorthChartScreenshotTest, Compact) { shoot("compact", 380); }

TEST_F(NetWorthChartScreenshotTest, Tooltip) {
  shoot("tooltip", 720, [&] {
    // Chooses the three-year range and then hovers point 7 of that window, so the screenshot shows
    // a tooltip.
    chart().chooseRange("3Y");
    pointAtPoint(7);
    ASSERT_TRUE(pumpUntil([&] { return chart().canvas().hoveredIndex() == 7; }));
  });
}

TEST_F(NetWorthChartScreenshotTest, Slider) {
  // Moves the window so that it ends at month index 12, with the slider shown away from its newest
  // position.
  shoot("slider", 720, [&] { chart().slideTo(12); });
}

TEST_F(NetWorthChartScreenshotTest, Empty) {
  for (const auto& [theme, themeName] :
       {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    // An empty series is expected to show the chart's no-data state; the screenshot's size is not
    // checked here.
    showNetWorth({}, 720);
    ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
    testkit::saveScreenshot(world_.window(), std::string("net_worth_chart_empty_") + themeName + ".png");
  }
  ThemeHost::instance().apply(AppTheme::lightTheme());
}

TEST_F(NetWorthChartScreenshotTest, FilterMenu) {
  // One seeded account, so the menu is expected to offer the four presets plus that account, five
  // choices in all.
  world_.seedAccount(Account({.id = "a", .name = "Everyday", .type = "checking"}));
  for (const auto& [theme, themeName] :
       {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    showNetWorth(upsAndDowns(), 720);
    ASSERT_TRUE(pumpUntil([&] { return chart().filterMenu().choices().size() == 5; }));
    chart().filterMenu().popover().popup();
    ASSERT_TRUE(pumpUntil([&] { return chart().filterMenu().popover().get_mapped(); }));
    ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
    testkit::saveScreenshot(world_.window(), std::string("net_worth_chart_filter_menu_") + themeName + ".png");
    // Closes the popover before the next theme shows a new chart.
    chart().filterMenu().popover().popdown();
  }
  // Restores the light theme for the tests that follow.
  ThemeHost::instance().apply(AppTheme::lightTheme());
}

}  // namespace
}  // namespace vandrelle
