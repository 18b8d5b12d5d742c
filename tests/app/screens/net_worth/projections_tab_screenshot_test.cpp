#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/widgets/theme_host.h"
#include "app/services/planning/projection_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/net_worth/projections_tab_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using Field = projections::AssumptionField;

// Screenshots of the tab with a year of history, in rate and fixed mode and
// in both themes, narrow and wide, and of the projected chart hovered at
// year 10, kept in test-artifacts/ for a person to look at; nothing is
// compared pixel by pixel.
class ProjectionsTabScreenshotTest : public ProjectionsTabTest {
 protected:
  void seedYear() {
    seedBalance("a", 12000, "EUR");
    std::vector<Transaction> rows;
    for (unsigned month = 1; month <= 11; ++month)
      rows.push_back(ScreenWorld::transaction("in" + std::to_string(month), "a", 900 + 40.0 * (month % 3), true,
                                              "Salary", "EUR", localDate(2026, month, 5)));
    world_.seedTransactions(rows);
  }

  // The whole widget on the page's background, though the tab reaches past the screen.
  void saveOnPage(Gtk::Widget& widget, const std::string& file) {
    widget.get_style_context()->add_class("vd-page");
    saveShot(widget, file);
  }

  void hoverYear(ProjectionChart& chart, int year) {
    LineChartCanvas& canvas = chart.canvas();
    ASSERT_TRUE(waitUntilOnScreen(canvas));
    const auto pixel = canvas.painter().pointPixel(year, canvas.get_allocated_width(), canvas.get_allocated_height());
    ASSERT_TRUE(pixel);
    movePointerTo(canvas, static_cast<int>(pixel->x), static_cast<int>(pixel->y));
    ASSERT_TRUE(pumpUntil([&] { return canvas.hoveredIndex() == year; }));
  }
};

TEST_F(ProjectionsTabScreenshotTest, RateAndFixedModeNarrowAndWide) {
  seedYear();
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    for (const auto& [width, size] : {std::pair{420, "narrow"}, std::pair{1000, "wide"}}) {
      auto& shown = showTab(width, 1500);
      ASSERT_TRUE(pumpUntil([&] { return shown.history().chart() != nullptr; }));
      saveOnPage(shown, std::string("projections_tab_rate_") + size + "_" + name + ".png");
      WidgetFinder::click(WidgetFinder::requireByName(shown, "withdrawal_type_1"));
      ASSERT_TRUE(pumpUntil([&] { return shown.assumptions().useFixedWithdrawal; }));
      slide(Field::withdrawAfterYears, 15);
      saveOnPage(shown, std::string("projections_tab_fixed_") + size + "_" + name + ".png");
    }
  }
}

TEST_F(ProjectionsTabScreenshotTest, ChartHoveredAtYearTen) {
  const auto points =
      ProjectionService::projectNetWorth(projections::projectionInputs(projections::ProjectionAssumptions{}, 10000));
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto* chart = Gtk::manage(new ProjectionChart());
    chart->setProjection(points, "€");
    world_.show(*chart, 720, ProjectionChart::kHeight);
    hoverYear(*chart, 10);
    EXPECT_EQ((std::vector<std::string>{"Nominal", "€93471", "Real", "€76678"}), chart->canvas().tooltipLines());
    saveOnPage(*chart, std::string("projection_chart_hovered_") + name + ".png");
  }
}

}  // namespace
}  // namespace vandrelle::testkit
