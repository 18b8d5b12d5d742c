#include "app/screens/budgeting/goal_automation.h"

#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "app/services/planning/goal_service.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
namespace {

using std::chrono::days;

class GoalAutomationTest : public BudgetingTest {
 protected:
  // Account "a" with a balance of `balance` and a goal linked to it, both in
  // the providers before anything else happens.
  void seed(double balance, double saved, GoalConfig config) {
    world_.seedAccount(ScreenWorld::account("a"));
    world_.seedTransactions({ScreenWorld::transaction("t0", "a", balance, true, "Salary")});
    pumpWait(DatabaseService::insertSavingsGoal(
        SavingsGoal({.id = "g", .name = "Car", .targetAmount = 5000, .currentAmount = saved, .currency = "EUR"})));
    config.linkedAccountId = "a";
    pumpWait(GoalService::saveConfig("g", config));
    ASSERT_TRUE(pumpUntil([&] { return balanceHeld() == balance && savedHeld() == saved; }));
  }

  double balanceHeld() {
    const auto& accounts = world_.container().read(accountsProvider);
    return accounts.hasValue() && !accounts.value().empty() ? accounts.value().front().balance() : -1;
  }
  double savedHeld() {
    const auto& goals = world_.container().read(savingsGoalsProvider);
    return goals.hasValue() && !goals.value().empty() ? goals.value().front().currentAmount() : -1;
  }
  double savedStored() { return goals().front().currentAmount(); }

  // Waits for every automation run started so far: a run asked for now
  // waits for the one in progress. With the stored goals and accounts it
  // changes nothing that is not due.
  void finishRuns() {
    pumpWait(GoalService::processGoals(goals(), pumpWait(DatabaseService::getAccounts())));
  }
};

TEST_F(GoalAutomationTest, NothingRunsWhenThePageIsBuilt) {
  seed(100, 500, {});
  ASSERT_TRUE(pumpPending());
  GoalAutomation automation(world_.container());
  ASSERT_TRUE(pumpPending());
  // A run started at the build would be over once this empty one is.
  pumpWait(GoalService::processGoals({}, {}));
  EXPECT_EQ(500, savedStored());
}

TEST_F(GoalAutomationTest, AnAccountChangeLowersALinkedGoalToTheBalance) {
  seed(100, 500, {});
  showPage();
  world_.seedTransactions({ScreenWorld::transaction("t1", "a", 30, false)});
  ASSERT_TRUE(pumpUntil([&] { return savedHeld() == 70; }));
  EXPECT_EQ(70, savedStored());
}

TEST_F(GoalAutomationTest, TwoQuickChangesAddADueSavingOnce) {
  seed(1000, 0,
       {.autoSaveAmount = 50, .autoSaveFrequency = "weekly", .lastAutoSaveDate = ScreenWorld::kNow - days(8)});
  showPage();
  world_.seedTransactions({ScreenWorld::transaction("t1", "a", 10, false)});
  ASSERT_TRUE(pumpUntil([&] { return balanceHeld() == 990; }));
  world_.seedTransactions({ScreenWorld::transaction("t2", "a", 10, false)});
  ASSERT_TRUE(pumpUntil([&] { return balanceHeld() == 980; }));
  ASSERT_TRUE(pumpUntil([&] { return savedHeld() == 50; }));
  finishRuns();
  EXPECT_EQ(50, savedStored());
  EXPECT_EQ(ScreenWorld::kNow, GoalService::getConfig("g")->lastAutoSaveDate.value_or(LocalDateTime{}));
}

TEST_F(GoalAutomationTest, LeavingThePageStopsTheAutomation) {
  seed(100, 500, {});
  // The test's own watch keeps the account list current once the page is gone.
  ScopedConnection accountsWatch = world_.container().watch(accountsProvider, [] {});
  showPage();
  world_.show(*Gtk::manage(new Gtk::Box()));
  world_.seedTransactions({ScreenWorld::transaction("t1", "a", 30, false)});
  ASSERT_TRUE(pumpUntil([&] { return balanceHeld() == 70; }));
  ASSERT_TRUE(pumpPending());
  pumpWait(GoalService::processGoals({}, {}));
  EXPECT_EQ(500, savedStored());
}

}  // namespace
}  // namespace vandrelle::testkit
