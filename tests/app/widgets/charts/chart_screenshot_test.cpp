/*
 * Saves screenshots of the category donut card in several states, in both the light and dark
 * themes, for people to inspect. The fixture seeds one old spending so that the history button
 * gets months while the last six months stay empty. shoot applies each theme in turn, shows the
 * card, waits until the history button is offered, runs an optional preparation step, waits for a
 * frame and saves either the window or a chosen widget. It closes the history menu after each shot
 * and switches back to the light theme at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/widgets/theme_host.h"
#include "app/widgets/charts/month_picker_dialog.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/widgets/charts/category_pie_chart_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::ScreenWorld;

// Screenshots of the category donut in each state and both themes, kept in
// test-artifacts/ for a person to look at; nothing is compared pixel by pixel.
class CategoryPieChartScreenshotTest : public testkit::CategoryPieChartTest {
 protected:
  // Spending a year back gives the history button its months, and leaves the
  // last six months empty.
  CategoryPieChartScreenshotTest() {
    world_.seedAccount(ScreenWorld::account("a"));
    // One Pets spending in November 2025 gives the history button its months while keeping the
    // last six months free of spending.
    world_.seedTransactions({ScreenWorld::transaction("old", "a", 30, false, "Pets", "EUR", localDate(2025, 11, 2))});
  }

  static CategoryTotals sixCategories() {
    CategoryTotals figures = CategoryTotals::object();
    figures["Travel"] = 1726.0;
    figures["Groceries"] = 1250.0;
    figures["Housing and Utilities"] = 980.0;
    figures["Restaurants and Bars"] = 410.0;
    figures["Entertainment"] = 150.0;
    // The overlong name tests how the legend handles text that does not fit.
    figures["a category whose name is much too long for the legend"] = 60.0;
    return figures;
  }

  // Shows the card in each theme, runs `prepare`, and saves
  // category_donut_`name`_<theme>.png of the window (or of what `subject` gives).
  void shoot(const std::string& name, const CategoryTotals& figures, int width,
             const std::function<void()>& prepare = nullptr,
             const std::function<Gtk::Widget&()>& subject = nullptr) {
    for (const auto& [theme, themeName] :
         {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
      ThemeHost::instance().apply(*theme);
      showCard(figures, width);
      // Each theme rebuilds the card, so the history button is waited for again before any
      // preparation step uses it.
      ASSERT_TRUE(pumpUntil([&] { return card().historyButton().offered(); }));
      if (prepare) prepare();
      // Waiting for a frame makes the screenshot show what the preparation step changed.
      ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
      Gtk::Widget& shot = subject ? subject() : static_cast<Gtk::Widget&>(world_.window());
      const auto path = testkit::saveScreenshot(shot, "category_donut_" + name + "_" + themeName + ".png");
      EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
      // Closes a menu the preparation step may have opened, so the next theme starts with it
      // closed.
      card().historyButton().menu().popdown();
    }
    // Switches back to the light theme so later tests do not start in the dark theme.
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }
};

TEST_F(CategoryPieChartScreenshotTest, Wide) { shoot("wide", sixCategories(), 720); }

TEST_F(CategoryPieChartScreenshotTest, Compact) { shoot("compact", sixCategories(), 380); }

TEST_F(CategoryPieChartScreenshotTest, Empty) {
  shoot("empty", sixCategories(), 420, [&] {
    ASSERT_TRUE(pumpUntil([&] { return card().historyButton().offered(); }));
    // last_6m covers only months with no spending, so this shot shows the empty donut.
    card().showHistory("last_6m");
    ASSERT_TRUE(pumpUntil([&] { return !card().loading(); }));
  });
}

TEST_F(CategoryPieChartScreenshotTest, Menu) {
  shoot(
      "menu", sixCategories(), 420,
      [&] {
        ASSERT_TRUE(pumpUntil([&] { return card().historyButton().offered(); }));
        // Marks November 2026, so the screenshot shows the marked entry in the open menu.
        card().historyButton().setHistoryKey("2026-11");
        ASSERT_TRUE(testkit::openUntilOnScreen(card().historyButton().menu(),
                                               [&] { card().historyButton().openMenu(); }));
      },
      [&]() -> Gtk::Widget& { return *card().historyButton().menu().get_toplevel(); });
}

TEST_F(CategoryPieChartScreenshotTest, Hovered) {
  shoot("hovered", sixCategories(), 720, [&] {
    // Touches the second section and waits until the card reports it as touched, so the highlight
    // is drawn.
    touchSection(1);
    ASSERT_TRUE(pumpUntil([&] { return card().touchedIndex() == 1; }));
  });
}

TEST_F(CategoryPieChartScreenshotTest, HoveredCompact) {
  shoot("hovered_compact", sixCategories(), 380, [&] {
    touchSection(1);
    ASSERT_TRUE(pumpUntil([&] { return card().touchedIndex() == 1; }));
  });
}

TEST_F(CategoryPieChartScreenshotTest, MonthPicker) {
  for (const auto& [theme, themeName] :
       {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    showCard(sixCategories(), 420);
    // The picker opens on the screen world's fixed "now" instead of the real clock, so the shot
    // shows the same year every time.
    auto answer = MonthPickerDialog::show(world_.modalHost(), ScreenWorld::kNow);
    auto& picker = WidgetFinder::requireByName(world_.modalHost(), "month_picker");
    ASSERT_TRUE(testkit::waitUntilOnScreen(picker));
    ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
    testkit::saveScreenshot(world_.window(), std::string("month_picker_") + themeName + ".png");
    world_.modalHost().dismissTop();
    // Dismissing the picker from the host resolves its answer as std::nullopt, meaning no month
    // was picked.
    EXPECT_EQ(std::nullopt, testkit::pumpWait(answer));
  }
  ThemeHost::instance().apply(AppTheme::lightTheme());
}

}  // namespace
}  // namespace vandrelle
