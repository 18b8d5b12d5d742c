#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "app/config/theme_host.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/net_worth/projections_tab_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using Field = projections::AssumptionField;

// Screenshots of the tab with a year of history, in rate and fixed mode and
// in both themes, narrow and wide, kept in test-artifacts/ for a person to
// look at; nothing is compared pixel by pixel. The wide ones hover year 10.
class ProjectionsTabScreenshotTest : public ProjectionsTabTest {
 protected:
  static constexpr std::pair<const ThemeData* (*)(), const char*> kThemes[] = {
      {[] { return &AppTheme::lightTheme(); }, "light"}, {[] { return &AppTheme::darkTheme(); }, "dark"}};

  void seedYear() {
    seedBalance("a", 12000, "EUR");
    std::vector<Transaction> rows;
    for (unsigned month = 1; month <= 11; ++month)
      rows.push_back(ScreenWorld::transaction("in" + std::to_string(month), "a", 900 + 40.0 * (month % 3), true,
                                              "Salary", "EUR", localDate(2026, month, 5)));
    world_.seedTransactions(rows);
  }

  void save(const std::string& file) {
    ASSERT_TRUE(waitForNextFrame(world_.window()));
    const auto path = saveScreenshot(tab(), file);
    EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
  }

  void hoverYear(int year) {
    LineChartCanvas& canvas = tab().projectionChart().canvas();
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
      ASSERT_TRUE(pumpUntil([&] { return shown.historyChart() != nullptr; }));
      if (width == 1000) hoverYear(10);
      save(std::string("projections_tab_rate_") + size + "_" + name + ".png");
      WidgetFinder::click(WidgetFinder::requireByName(shown, "withdrawal_type_1"));
      ASSERT_TRUE(pumpUntil([&] { return shown.assumptions().useFixedWithdrawal; }));
      slide(Field::withdrawAfterYears, 15);
      save(std::string("projections_tab_fixed_") + size + "_" + name + ".png");
    }
  }
}

}  // namespace
}  // namespace vandrelle::testkit
