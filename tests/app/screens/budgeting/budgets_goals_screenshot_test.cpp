/*
 * Seeds a ledger with spending, budgets and savings goals, then takes the budgeting page through
 * each theme and saves a screenshot of each state under a file name built from view, width and
 * theme name. seedBudgets and seedGoals write straight to the store and preferences before any
 * page exists. budgetsPage and goalsPage then open the page at a given width, pick a tab and pump
 * the main loop until the tab shows the seeded content, so a shot is taken only after loading has
 * ended. The goals test opens and closes modals on the same tab object between shots.
 */
#include <string>
#include <utility>

#include "app/widgets/theme_host.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/budgets_tab.h"
#include "app/screens/budgeting/edit_goal_sheet.h"
#include "app/screens/budgeting/goals_tab.h"
#include "app/services/ledger/database_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Screenshots of the Budgets and Goals tabs, the add-funds dialog and the
// edit-goal sheet in both themes (the dialog first: a dismissed sheet is
// still sliding away for a while), kept in test-artifacts/ for a person to
// look at; nothing is compared pixel by pixel.
class BudgetsGoalsScreenshotTest : public BudgetingTest {
 protected:
  // Spending this month and in November in five categories, and their budgets.
  void seedBudgets() {
    world_.seedAccount(ScreenWorld::account("a"));
    const std::pair<const char*, double> spending[] = {
        {"Groceries", 320}, {"Restaurants and Bars", 410}, {"Transportation", 450}, {"Entertainment", 35}, {"Travel", 0}};
    std::vector<Transaction> rows;
    int i = 0;
    for (const auto& [category, amount] : spending) {
      // tag is taken before i is bumped, so the ids run 0 to 4 while the November amounts use 1 to
      // 5: 90, 180, 270, 360 and 450 for the five categories in order.
      const std::string tag = std::to_string(i++);
      // Travel's 0 adds no current-month row, so its card has nothing spent this month.
      if (amount > 0) rows.push_back(ScreenWorld::transaction("now" + tag, "a", amount, false, category));
      rows.push_back(
          ScreenWorld::transaction("nov" + tag, "a", 90.0 * i, false, category, "EUR", localDate(2026, 11, 12)));
      // Budgets are inserted through the database service and each insert is awaited, so all five
      // exist before any page is built; Travel gets 800 and the rest get 400.
      pumpWait(DatabaseService::insertBudget(
          Budget({.id = "b" + tag, .category = category, .monthlyLimit = category == std::string("Travel") ? 800.0 : 400.0})));
    }
    world_.seedTransactions(rows);
  }

  void seedGoals() {
    world_.seedAccount(Account({.id = "s", .name = "Rainy-day savings", .type = "savings", .currency = "EUR"}));
    // Three goal states: part saved with a date, saved past its target (5200 of 5000), and a small
    // share saved with a fixed date.
    const SavingsGoal goals[] = {
        SavingsGoal({.id = "car", .name = "Car", .targetAmount = 12000, .currentAmount = 4250.6,
                     .targetDate = ScreenWorld::kNow + std::chrono::days(240), .colorValue = 0xFF8B5A2B}),
        SavingsGoal({.id = "fund", .name = "Emergency Fund", .targetAmount = 5000, .currentAmount = 5200,
                     .colorValue = 0xFF7B1FA2}),
        SavingsGoal({.id = "trip", .name = "Trip to Lisbon", .targetAmount = 1800, .currentAmount = 300,
                     .targetDate = localDate(2026, 12, 1), .colorValue = 0xFF1E88E5}),
    };
    for (const auto& goal : goals) pumpWait(DatabaseService::insertSavingsGoal(goal));
    // Only the car goal gets a stored configuration, which links it to the savings account seeded
    // above with a monthly 150 auto-save.
    world_.setPreference("goal_config_car",
                         R"({"linkedAccountId":"s","autoSaveAmount":150.0,"autoSaveFrequency":"monthly","lastAutoSaveDate":null})");
  }

  BudgetsTab& budgetsPage(int width) {
    auto& page = showPage(width, 1000);
    selectTab(page, 1);
    // The wait ends only when all five cards exist, the history button is offered and the first
    // card reads €320 of €400. That last check needs the spending figures as well as the budgets,
    // so an earlier shot could catch a half-loaded tab.
    EXPECT_TRUE(pumpUntil([&] {
      auto* tab = page.budgets();
      return tab && tab->cards().size() == 5 && tab->historyButton().offered() &&
             WidgetFinder::labelText(*tab->cards()[0], "budget_amount") == "€320 of €400";
    }));
    return *page.budgets();
  }

  GoalsTab& goalsPage(int width) {
    auto& page = showPage(width, 1000);
    selectTab(page, 3);
    // The goals tab counts as ready once the three seeded cards are present.
    EXPECT_TRUE(pumpUntil([&] { return page.goals() && page.goals()->cards().size() == 3; }));
    return *page.goals();
  }
};

TEST_F(BudgetsGoalsScreenshotTest, BudgetsLiveAndInHistory) {
  seedBudgets();
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    for (const auto& [width, size] : {std::pair{420, "420"}, std::pair{1280, "1280"}}) {
      budgetsPage(width);
      saveShot(std::string("budgets_tab_") + size + "_" + name + ".png");
    }
    auto& tab = budgetsPage(1280);
    // last_6m is a range key, so the history shot shows averaged figures rather than a single
    // month.
    tab.chooseHistory(std::string("last_6m"));
    ASSERT_TRUE(pumpUntil([&] { return !tab.loadingHistory(); }));
    saveShot(std::string("budgets_tab_history_") + name + ".png");
  }
}

TEST_F(BudgetsGoalsScreenshotTest, GoalsEditSheetAndAddFunds) {
  seedGoals();
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    goalsPage(1280);
    saveShot(std::string("goals_tab_1280_") + name + ".png");
    auto& tab = goalsPage(420);
    saveShot(std::string("goals_tab_420_") + name + ".png");

    // Card index 2 is the third seeded goal; pumpPending lets the add-funds dialog reach the modal
    // host before anything is typed into it.
    ASSERT_TRUE(WidgetFinder::activate(*tab.cards()[2], "goal_add_funds"));
    ASSERT_TRUE(pumpPending());
    type(*world_.modalHost().topContent(), "add_funds_amount", "250");
    saveShot(std::string("add_funds_dialog_") + name + ".png");
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());

    // The edit sheet is opened only after the accounts provider has a value, so its account list
    // is filled when the shot is taken.
    ASSERT_TRUE(pumpUntil([&] { return world_.container().read(accountsProvider).hasValue(); }));
    // The first card is the car goal, the one with a stored configuration.
    ASSERT_TRUE(WidgetFinder::activate(tab.cards()[0]->face().face()));
    topPanel<EditGoalPanel>("edit_goal");
    saveShot(std::string("edit_goal_sheet_") + name + ".png");
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

}  // namespace
}  // namespace vandrelle::testkit
