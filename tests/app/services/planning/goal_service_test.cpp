/*
 * Tests the goal run against a ledger database and app storage. It covers capping a goal's saved
 * amount at its linked account's balance, adding the automatic saving once its period has passed,
 * and storing the configuration. It also covers stopping at a failing write and coalescing calls
 * that arrive during a run. Each goal's configuration lives in app storage under "goal_config_"
 * plus its id, separate from the goal row. The tests therefore set up both, and read amounts back
 * from the database rather than from the goal objects they pass in.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/services/app_storage.h"
#include "app/services/planning/goal_service.h"
#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

// The time that the tests expect a run to stamp as the last saving date.
const LocalDateTime kNow = localDateTime(2024, 4, 15, 12, 0);

class GoalServiceTest : public LedgerTest {
 protected:
  // App storage must be ready before any configuration is saved or read.
  GoalServiceTest() { await(AppStorage::init()); }

  // The target defaults to 1000, so the cap tests are not bound by it.
  static SavingsGoal goal(const std::string& id, double current, double target = 1000) {
    return SavingsGoal({.id = id, .name = "Goal " + id, .targetAmount = target, .currentAmount = current,
                        .currency = "EUR"});
  }

  // Stores the goal and its configuration.
  void setUpGoal(const SavingsGoal& g, const GoalConfig& config) {
    await(DatabaseService::insertSavingsGoal(g));
    await(GoalService::saveConfig(g.id(), config));
  }

  // Reads the stored row, because processGoals writes to the database and leaves the objects
  // passed to it unchanged. ADD_FAILURE marks the test failed without stopping it, and the 0 lets
  // the caller's checks still run.
  double storedAmount(const std::string& goalId) {
    for (const auto& g : await(DatabaseService::getSavingsGoals()))
      if (g.id() == goalId) return g.currentAmount();
    ADD_FAILURE() << "no goal " << goalId;
    return 0;
  }
};

TEST_F(GoalServiceTest, ALinkedAccountOnlyLowersTheSavedAmountToItsBalance) {
  setUpGoal(goal("low", 500, 100), {.linkedAccountId = "poor"});
  setUpGoal(goal("high", 500), {.linkedAccountId = "rich"});
  setUpGoal(goal("lost", 500), {.linkedAccountId = "missing"});
  const std::vector<Account> accounts = {account("poor", "USD", 300), account("rich", "EUR", 700)};

  // Goal "low" drops from 500 to the 300 balance, even though the account is in USD, the goal is
  // in EUR and the target is only 100. Goal "high" is not raised to 700, and a missing account
  // leaves "lost" alone.
  await(GoalService::processGoals(await(DatabaseService::getSavingsGoals()), accounts));

  EXPECT_DOUBLE_EQ(300, storedAmount("low"));  // no conversion, and the target plays no part
  EXPECT_DOUBLE_EQ(500, storedAmount("high"));
  EXPECT_DOUBLE_EQ(500, storedAmount("lost"));
}

struct DueCase {
  const char* frequency;
  LocalDateTime::duration age;
  bool due;
};

TEST_F(GoalServiceTest, ASavingIsDueOnceItsPeriodHasFullyPassed) {
  // The cases sit just short of and exactly at each period: a day, 7 days and 30 days. "yearly"
  // and "Weekly" are not known frequencies. A last date 48 hours in the future is never due.
  const std::vector<DueCase> cases = {
      {"daily", hours(23) + minutes(59), false},  {"daily", hours(24), true},
      {"weekly", days(6) + hours(23), false},     {"weekly", days(7), true},
      {"monthly", days(29) + hours(23), false},   {"monthly", days(30), true},
      {"yearly", days(400), false},               {"Weekly", days(30), false},
      {"daily", -hours(48), false},
  };
  std::vector<SavingsGoal> goals;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    goals.push_back(goal("g" + std::to_string(i), 100));
    setUpGoal(goals.back(), {.autoSaveAmount = 50, .autoSaveFrequency = std::string(cases[i].frequency),
                             .lastAutoSaveDate = kNow - cases[i].age});
  }
  await(GoalService::processGoals(goals, {}));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto label = std::string(cases[i].frequency) + " after " +
                       std::to_string(std::chrono::duration_cast<minutes>(cases[i].age).count()) + " min";
    // A due saving adds the 50 once, taking 100 to 150, and stamps kNow. Otherwise the amount and
    // the date stay as they were.
    EXPECT_DOUBLE_EQ(cases[i].due ? 150 : 100, storedAmount(goals[i].id())) << label;
    const auto expectedDate = cases[i].due ? kNow : kNow - cases[i].age;
    EXPECT_EQ(expectedDate, GoalService::getConfig(goals[i].id())->lastAutoSaveDate) << label;
  }
}

TEST_F(GoalServiceTest, AWeeklySavingStoresTheConfigurationTextAndAnImmediateRerunChangesNothing) {
  const auto g = goal("g", 500);
  setUpGoal(g, {.autoSaveAmount = 50, .autoSaveFrequency = "weekly", .lastAutoSaveDate = kNow - days(7)});

  await(GoalService::processGoals({g}, {}));
  EXPECT_DOUBLE_EQ(550, storedAmount("g"));
  const auto stored = R"({"linkedAccountId":null,"autoSaveAmount":50.0,"autoSaveFrequency":"weekly",)"
                      R"("lastAutoSaveDate":"2024-04-15T12:00:00.000"})";
  // The stored text is toMap's output with the new date, under the key "goal_config_" followed by
  // the goal id.
  EXPECT_EQ(stored, AppStorage::getString("goal_config_g"));

  // Reloads the goals because g still holds 500. The second run finds the last saving at kNow,
  // zero time ago, so nothing is due.
  await(GoalService::processGoals(await(DatabaseService::getSavingsGoals()), {}));
  EXPECT_DOUBLE_EQ(550, storedAmount("g"));
  EXPECT_EQ(stored, AppStorage::getString("goal_config_g"));
}

TEST_F(GoalServiceTest, AGoalNeverSavedIsDueAtOnceForEveryFrequency) {
  std::vector<SavingsGoal> goals;
  for (const auto* frequency : {"daily", "weekly", "monthly"}) {
    goals.push_back(goal(frequency, 10));
    // With no last saving date, each frequency is due at once: 10 + 5 = 15.
    setUpGoal(goals.back(), {.autoSaveAmount = 5, .autoSaveFrequency = std::string(frequency)});
  }
  await(GoalService::processGoals(goals, {}));
  for (const auto& g : goals) {
    EXPECT_DOUBLE_EQ(15, storedAmount(g.id())) << g.id();
    EXPECT_EQ(kNow, GoalService::getConfig(g.id())->lastAutoSaveDate) << g.id();
  }
}

TEST_F(GoalServiceTest, ASavingOfZeroOrAnUnknownFrequencyAddsNothingWhileTheCapStillApplies) {
  const std::vector<SavingsGoal> goals = {goal("zero", 500), goal("negative", 500), goal("yearly", 500)};
  setUpGoal(goals[0], {.linkedAccountId = "a", .autoSaveAmount = 0, .autoSaveFrequency = "daily"});
  setUpGoal(goals[1], {.autoSaveAmount = -20, .autoSaveFrequency = "daily"});
  setUpGoal(goals[2], {.linkedAccountId = "a", .autoSaveAmount = 20, .autoSaveFrequency = "yearly"});

  // "zero" adds nothing but is still capped from 500 to 320. "negative" has no account, stays at
  // 500 and records no saving date. "yearly" adds nothing because its frequency is unknown, yet it
  // is still capped to 320.
  await(GoalService::processGoals(goals, {account("a", "EUR", 320)}));
  EXPECT_DOUBLE_EQ(320, storedAmount("zero"));
  EXPECT_DOUBLE_EQ(500, storedAmount("negative"));
  EXPECT_DOUBLE_EQ(320, storedAmount("yearly"));
  EXPECT_FALSE(GoalService::getConfig("negative")->lastAutoSaveDate.has_value());
}

TEST_F(GoalServiceTest, GetConfigGivesNoneForAnythingUnreadable) {
  // Empty text, non-JSON text, non-object documents and members of the wrong kind all give no
  // configuration rather than an error.
  for (const auto* text : {"", "not json", "[]", "42", R"({"autoSaveAmount":"50"})", R"({"linkedAccountId":5})",
                           R"({"lastAutoSaveDate":5})"}) {
    await(AppStorage::setString("goal_config_g", text));
    EXPECT_FALSE(GoalService::getConfig("g").has_value()) << text;
  }
  EXPECT_FALSE(GoalService::getConfig("never-stored").has_value());
}

TEST_F(GoalServiceTest, TheRunStopsAtTheFirstFailingWriteAndKeepsWhatRanBefore) {
  const auto first = goal("first", 100);
  // A target date no store text can hold makes the goal's write fail.
  const auto failing = SavingsGoal({.id = "failing", .name = "Failing", .targetAmount = 10, .currentAmount = 100,
                                    .targetDate = LocalDateTime(std::chrono::local_days(
                                        std::chrono::year(10000) / 1 / 1)),
                                    .currency = "EUR"});
  const auto last = goal("last", 100);
  const GoalConfig due{.autoSaveAmount = 10, .autoSaveFrequency = "daily", .lastAutoSaveDate = kNow - days(2)};
  setUpGoal(first, due);
  // The stored row is an ordinary goal, so the insert succeeds. Only the copy passed to
  // processGoals carries the year-10000 date.
  await(DatabaseService::insertSavingsGoal(goal("failing", 100)));
  await(GoalService::saveConfig("failing", due));
  setUpGoal(last, due);

  // Goals run in the order given. "first" completes, "failing" has its configuration saved before
  // its goal write fails, and the run stops before reaching "last".
  const auto error = errorOf(GoalService::processGoals({first, failing, last}, {}));
  EXPECT_NE(std::string::npos, error.find("SavingsGoal.targetDate")) << error;
  EXPECT_DOUBLE_EQ(110, storedAmount("first"));
  EXPECT_DOUBLE_EQ(100, storedAmount("failing"));
  EXPECT_EQ(kNow, GoalService::getConfig("failing")->lastAutoSaveDate);  // saved before the failing write
  EXPECT_DOUBLE_EQ(100, storedAmount("last"));
  EXPECT_EQ(kNow - days(2), GoalService::getConfig("last")->lastAutoSaveDate);
}

TEST_F(GoalServiceTest, CallsDuringARunWaitForItAndRunOnceWithTheNewestInput) {
  const auto g = goal("g", 500);
  const auto other = goal("other", 500);
  const GoalConfig weekly{.linkedAccountId = "a", .autoSaveAmount = 50, .autoSaveFrequency = "weekly",
                          .lastAutoSaveDate = kNow - days(8)};
  setUpGoal(g, weekly);
  setUpGoal(other, {.linkedAccountId = "b"});

  // Issued back to back: the first runs; the second and third wait and
  // coalesce into one run with the third's goals and accounts.
  auto running = GoalService::processGoals({g}, {account("a", "EUR", 1000)});
  // This call queues behind the running one and is replaced by the next call, so its goals and
  // accounts are never used.
  auto superseded = GoalService::processGoals({g, other}, {account("a", "EUR", 1000), account("b", "EUR", 100)});
  // Passes g at 550, the amount the first run leaves behind, with the balance lowered to 450.
  auto newest = GoalService::processGoals({g.copyWith({.currentAmount = 550.0})}, {account("a", "EUR", 450)});
  // The first run finds g due, 8 days after a weekly saving, and raises it from 500 to 550, below
  // the 1000 balance. The newest run finds the saving stamped at kNow, so nothing is due, and caps
  // 550 to 450.
  await(running);
  await(superseded);
  await(newest);

  // One saving, found due by the first run only, then the newest cap.
  EXPECT_DOUBLE_EQ(450, storedAmount("g"));
  EXPECT_EQ(kNow, GoalService::getConfig("g")->lastAutoSaveDate);
  // The superseded input never ran.
  EXPECT_DOUBLE_EQ(500, storedAmount("other"));
}

}  // namespace
}  // namespace vandrelle::testkit
