/*
 * Saves screenshots of the budgeting overview and of the new-budget and new-goal sheets. Each test
 * loops over every theme in kThemes and applies it before showing the page. Before each shot it
 * waits for layout, data or a tooltip, so the image shows a settled screen. After each sheet shot
 * all sheets are dismissed, so the next theme starts with no sheet open.
 */
#include <string>
#include <utility>

#include "app/widgets/theme_host.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/new_budget_sheet.h"
#include "app/screens/budgeting/new_goal_sheet.h"
#include "app/screens/budgeting/overview_tab.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Screenshots of the overview and of both sheets in both themes, kept in
// test-artifacts/ for a person to look at; nothing is compared pixel by pixel.
class BudgetingScreenshotTest : public BudgetingTest {
 protected:
  // A year of salary and spending in a few categories.
  void seedYear() {
    world_.seedAccount(Account({.id = "a", .name = "Everyday checking", .type = "checking", .currency = "EUR"}));
    world_.seedAccount(Account({.id = "s", .name = "Rainy-day savings", .type = "savings", .currency = "EUR"}));
    std::vector<Transaction> rows;
    const char* spending[] = {"Groceries", "Housing and Utilities", "Transportation", "Entertainment"};
    for (int month = 0; month < 12; ++month) {
      // Month 0 is December 2025 and months 1 to 11 are January to November 2026, all on the 10th.
      const int year = month < 1 ? 2025 : 2026;
      const unsigned calendarMonth = month < 1 ? 12 : static_cast<unsigned>(month);
      const auto day = localDate(year, calendarMonth, 10);
      const std::string tag = std::to_string(month);
      // Salary repeats every four months: month 5 gives 3800 + 60 * 1 = 3860.
      rows.push_back(ScreenWorld::transaction("in" + tag, "a", 3800 + 60 * (month % 4), true, "Salary", "EUR", day));
      for (int i = 0; i < 4; ++i)
        rows.push_back(ScreenWorld::transaction("out" + tag + "-" + std::to_string(i), "a",
                                                (i + 1) * 180.0 + 35 * ((month + i) % 5), false, spending[i], "EUR",
                                                day));
    }
    // These three rows leave the date and currency to the helper's defaults.
    rows.push_back(ScreenWorld::transaction("div", "a", 420, true, "Dividends"));
    rows.push_back(ScreenWorld::transaction("now-in", "a", 3900, true, "Salary"));
    rows.push_back(ScreenWorld::transaction("now-out", "a", 640, false, "Groceries"));
    world_.seedTransactions(rows);
  }

  BudgetingScreen& showOverview(int width) {
    auto& page = showPage(width, 1100);
    EXPECT_NE(nullptr, page.overview());
    auto& tab = *page.overview();
    // The first card's value and both laid-out donuts show that the data has loaded and the page
    // has been allocated.
    EXPECT_TRUE(pumpUntil([&] {
      return WidgetFinder::labelText(tab.card(0), "stat_value") != "" && WidgetFinder::isShowing(tab.spendingDonut()) &&
             WidgetFinder::isShowing(tab.incomeDonut()) && tab.spendingDonut().get_allocated_width() > 1;
    }));
    return page;
  }
};

// The wide overview shows the tooltip of the last month's income bar.
TEST_F(BudgetingScreenshotTest, OverviewNarrowAndWide) {
  seedYear();
  for (const auto& [theme, name] : kThemes) {
    // theme is called, and the theme it returns is applied before each page is built.
    ThemeHost::instance().apply(*theme());
    for (const auto& [width, size] : {std::pair{420, "420"}, std::pair{1280, "1280"}}) {
      auto& page = showOverview(width);
      auto& chart = page.overview()->chart();
      if (width == 1280) {
        ASSERT_TRUE(waitUntilOnScreen(chart));
        // The pointer rests at y 150 over the middle column of bar 22, located by the chart's own
        // hit test.
        movePointerTo(chart, barMiddle(chart, 22), 150);
        ASSERT_TRUE(pumpUntil([&] { return chart.shownTooltip().has_value(); }));
      } else {
        // The pointer is moved off the chart and the tooltip is waited away, so none carries over
        // from the wide shot of the last theme.
        movePointerTo(page, 2, 2);
        ASSERT_TRUE(pumpUntil([&] { return !chart.shownTooltip().has_value(); }));
      }
      saveShot(std::string("budgeting_overview_") + size + "_" + name + ".png");
    }
  }
}

// With nothing recorded the chart's value axis still reads as an axis.
TEST_F(BudgetingScreenshotTest, EmptyOverview) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& page = showPage(420, 1100);
    ASSERT_NE(nullptr, page.overview());
    // With no data there is nothing to wait on but the chart being on screen.
    ASSERT_TRUE(waitUntilOnScreen(page.overview()->chart()));
    saveShot(std::string("budgeting_overview_empty_") + name + ".png");
  }
}

TEST_F(BudgetingScreenshotTest, NewBudgetSheet) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& page = showPage();
    selectTab(page, 1);
    ASSERT_TRUE(pressAdd(page));
    auto& panel = topPanel<NewBudgetPanel>("new_budget");
    type(panel, "budget_limit", "450");
    saveShot(std::string("new_budget_sheet_") + name + ".png");
    // The sheets are cleared so the next theme's topPanel finds its own sheet on top.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

TEST_F(BudgetingScreenshotTest, NewGoalSheetLinked) {
  // One account is seeded for all themes, so the link drop-down has an entry to choose.
  world_.seedAccount(Account({.id = "a", .name = "Everyday checking", .type = "checking", .currency = "EUR"}));
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& page = showPage(420, 1000);
    selectTab(page, 3);
    // Pressing before the accounts load could leave the link drop-down without the seeded account.
    ASSERT_TRUE(pumpUntil([&] { return world_.container().read(accountsProvider).hasValue(); }));
    ASSERT_TRUE(pressAdd(page));
    auto& panel = topPanel<NewGoalPanel>("new_goal");
    type(panel, "goal_name", "Emergency Fund");
    type(panel, "goal_target", "10000");
    choose(panel, "goal_link", "Everyday checking");
    type(panel, "goal_auto_save", "150");
    choose(panel, "goal_frequency", "Monthly");
    saveShot(std::string("new_goal_sheet_") + name + ".png");
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

}  // namespace
}  // namespace vandrelle::testkit
