/*
 * Saves screenshots of the home screen, both the welcome page and a seeded dashboard, in the light
 * and the dark theme. seedDashboard writes three accounts in two currencies, seven transactions,
 * three budgets and four goals. waitForDashboard blocks until every section shows that data and a
 * frame is drawn. inBothThemes saves the light image, switches to dark, waits for a redraw, saves
 * again and restores light.
 */
#include "app/config/app_theme.h"
#include "app/widgets/theme_host.h"
#include "app/screens/home/charts_section.h"
#include "app/screens/home/header_section.h"
#include "app/screens/home/home_screen.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/home/home_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class HomeScreenshotTest : public HomeTest {
 protected:
  void seedDashboard() {
    world_.seedAccount(Account({.id = "a", .name = "Everyday", .type = "checking", .currency = "EUR",
                                .institution = "First Bank"}));
    world_.seedAccount(Account({.id = "s", .name = "Rainy Day", .type = "savings", .currency = "EUR"}));
    // A credit account in a second currency, so the dashboard mixes currencies and shows debt.
    world_.seedAccount(Account({.id = "c", .name = "Card", .type = "line_of_credit", .currency = "USD",
                                .institution = "Big Card Company", .assetClass = "credit_card_debt"}));
    std::vector<Transaction> transactions = {
        ScreenWorld::transaction("t1", "a", 3200, true, "Salary", "EUR", localDateTime(2026, 12, 1, 9, 0)),
        ScreenWorld::transaction("t2", "a", 320, false, "Groceries", "EUR", localDateTime(2026, 12, 3, 9, 0)),
        ScreenWorld::transaction("t3", "a", 210, false, "Restaurants and Bars", "EUR", localDateTime(2026, 12, 5, 9, 0)),
        ScreenWorld::transaction("t4", "a", 130, false, "Shopping", "EUR", localDateTime(2026, 12, 8, 9, 0)),
        ScreenWorld::transaction("t5", "s", 1500, true, "Transfers", "EUR", localDateTime(2026, 12, 10, 9, 0)),
        ScreenWorld::transaction("t6", "c", 640, false, "Travel", "USD", localDateTime(2026, 12, 12, 9, 0)),
        ScreenWorld::transaction("t7", "a", 45, false, "Entertainment", "EUR", localDateTime(2026, 12, 13, 9, 0)),
    };
    world_.seedTransactions(transactions);
    seedBudget("b1", "Groceries", 400);
    seedBudget("b2", "Restaurants and Bars", 250);
    seedBudget("b3", "Shopping", 100);
    seedGoal("g1", "Emergency Fund", 1250, 5000);
    // This goal is past its target, so a full ring appears in the images.
    seedGoal("g2", "New Car", 6000, 5000);
    seedGoal("g3", "Holiday", 300, 2000);
    seedGoal("g4", "Wedding", 2000, 15000);
  }

  void waitForDashboard(HomeScreen& home) {
    ASSERT_TRUE(pumpUntil([&] {
      // Seven transactions give five tiles because the recent list keeps only the five newest.
      // Three accounts and three budgets give three cards and three rows.
      return home.header() && home.header()->panelShown() == "chart" && home.charts() && home.charts()->trend() &&
             WidgetFinder::findAllByName(home, "transaction_tile").size() == 5 &&
             WidgetFinder::findAllByName(home, "budget_row").size() == 3 &&
             WidgetFinder::findAllByName(home, "account_card").size() == 3;
    }));
    ASSERT_TRUE(pumpPending());
    // The images are taken only after a frame is drawn with the final layout.
    ASSERT_TRUE(waitForNextFrame(home));
  }

  void inBothThemes(HomeScreen& home, const std::string& name) {
    saveScreenshot(home, name + "_light.png");
    ThemeHost::instance().apply(AppTheme::darkTheme());
    ASSERT_TRUE(waitForNextFrame(home));
    saveScreenshot(home, name + "_dark.png");
    // Restores the light theme so the next shot or iteration begins from light.
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }
};

TEST_F(HomeScreenshotTest, WelcomePage) {
  auto& home = showHome();
  ASSERT_TRUE(pumpUntil([&] { return home.showsWelcome(); }));
  ASSERT_TRUE(waitForNextFrame(home));
  inBothThemes(home, "home_welcome");
}

TEST_F(HomeScreenshotTest, DashboardNarrowAndWide) {
  seedDashboard();
  // The narrow width gets a much taller window because its sections stack and need more height to
  // appear whole.
  for (const auto& [width, height] : {std::pair{420, 3800}, std::pair{1280, 2000}}) {
    // The second showHome replaces the first page as the world's page, so each width starts from a
    // fresh screen.
    auto& home = showHome(width, height);
    waitForDashboard(home);
    inBothThemes(home, "home_dashboard_" + std::to_string(width));
  }
}

}  // namespace
}  // namespace vandrelle::testkit
