/*
 * Tests savings goal storage through DatabaseService. Goals come back ordered by name in byte
 * order, every field round-trips, and the target date is stored as ISO text or NULL. An unreadable
 * date fails both the one-off read and the watch stream. An update replaces the whole goal, while
 * a delete leaves the goal's AppStorage configuration in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/services/ledger/ledger_fixture.h"
#include "app/services/app_storage.h"

namespace vandrelle::testkit {
namespace {

class SavingsGoalOperationsTest : public LedgerTest {
 protected:
  // Without a target date the goal has none. That matters where an update should clear a stored
  // date.
  static SavingsGoal goal(const std::string& id, const std::string& name,
                          std::optional<LocalDateTime> targetDate = std::nullopt) {
    return SavingsGoal({.id = id, .name = name, .targetAmount = 1000, .currentAmount = 250,
                        .targetDate = targetDate, .currency = "EUR"});
  }
};

TEST_F(SavingsGoalOperationsTest, GoalsComeByNameInByteOrder) {
  // The recorder subscribes first and waits for the stream's first emission, so later values come
  // from the inserts.
  StreamRecorder<std::vector<SavingsGoal>> watched(DatabaseService::watchSavingsGoals());
  ASSERT_TRUE(watched.waitFor(1));
  for (const auto* name : {"beta", "Zed", "alpha", "Alpha"}) await(DatabaseService::insertSavingsGoal(goal(name, name)));
  settleStreams();

  std::vector<std::string> names;
  for (const auto& g : await(DatabaseService::getSavingsGoals())) names.push_back(g.name());
  // In byte order capitals come first ('Z' is 0x5A, 'a' is 0x61), so "Zed" sorts before "alpha".
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Zed", "alpha", "beta"}), names);
  ASSERT_EQ(4u, watched.last().size());
  EXPECT_EQ("Alpha", watched.last().front().name());
}

TEST_F(SavingsGoalOperationsTest, EveryFieldRoundTripsAndTheTargetDateIsIsoTextOrNull) {
  await(DatabaseService::insertSavingsGoal(SavingsGoal({.id = "g", .name = "Car", .targetAmount = 9000,
                                                        .currentAmount = 120.5,
                                                        .targetDate = localDateTime(2026, 6, 30, 18, 15),
                                                        .currency = "USD", .colorValue = 0xFF112233,
                                                        .iconCodePoint = 0xE1D5})));
  await(DatabaseService::insertSavingsGoal(goal("h", "House")));

  // A date with a time is stored to the millisecond with no zone, and a missing date is stored as
  // NULL.
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM savings_goals WHERE id = 'g' AND "
                         "target_date = '2026-06-30T18:15:00.000'"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM savings_goals WHERE id = 'h' AND target_date IS NULL"));
  const auto goals = await(DatabaseService::getSavingsGoals());
  ASSERT_EQ(2u, goals.size());
  // "Car" sorts before "House", so the fully filled goal comes first.
  EXPECT_EQ("Car", goals[0].name());
  EXPECT_DOUBLE_EQ(9000, goals[0].targetAmount());
  EXPECT_DOUBLE_EQ(120.5, goals[0].currentAmount());
  EXPECT_EQ(localDateTime(2026, 6, 30, 18, 15), goals[0].targetDate());
  EXPECT_EQ("USD", goals[0].currency());
  // The full 32-bit colour, alpha byte included, survives the round trip.
  EXPECT_EQ(0xFF112233, goals[0].colorValue());
  EXPECT_EQ(0xE1D5, goals[0].iconCodePoint());
  EXPECT_FALSE(goals[1].targetDate().has_value());
}

TEST_F(SavingsGoalOperationsTest, AnUnreadableTargetDateFailsTheReadAndTheStream) {
  // The raw SQL row bypasses the service so that target_date holds text that is not a date.
  await(DatabaseService::database().run([](SqlSession& session) {
    session.execute("INSERT INTO savings_goals (id, name, target_amount, current_amount, target_date, currency) "
                    "VALUES ('g', 'Trip', 100, 0, 'next summer', 'EUR')");
  }));
  try {
    await(DatabaseService::getSavingsGoals());
    ADD_FAILURE() << "the read should fail";
  } catch (const std::exception& e) {
    // The error names the offending text.
    EXPECT_NE(std::string::npos, std::string(e.what()).find("next summer")) << e.what();
  }
  StreamRecorder<std::vector<SavingsGoal>> watched(DatabaseService::watchSavingsGoals());
  // The stream reports the failure as an error and emits no value.
  ASSERT_TRUE(pumpUntil([&] { return !watched.errors().empty(); }));
  EXPECT_TRUE(watched.values().empty());
}

TEST_F(SavingsGoalOperationsTest, UpdateRewritesTheGoalAndDeleteLeavesItsConfiguration) {
  await(AppStorage::init());
  await(DatabaseService::insertSavingsGoal(goal("g", "Car", localDate(2026, 1, 1))));
  await(AppStorage::setString("goal_config_g", R"({"linkedAccountId":"a"})"));

  // The update passes a goal with no target date and a current amount of 400. The stored date is
  // cleared, which shows the whole goal is rewritten.
  await(DatabaseService::updateSavingsGoal(goal("g", "Bike").copyWith({.currentAmount = 400.0})));
  auto goals = await(DatabaseService::getSavingsGoals());
  ASSERT_EQ(1u, goals.size());
  EXPECT_EQ("Bike", goals[0].name());
  EXPECT_DOUBLE_EQ(400, goals[0].currentAmount());
  EXPECT_FALSE(goals[0].targetDate().has_value());

  await(DatabaseService::deleteSavingsGoal("g"));
  EXPECT_TRUE(await(DatabaseService::getSavingsGoals()).empty());
  // Deleting the goal leaves its "goal_config_<id>" entry in AppStorage untouched.
  EXPECT_EQ(R"({"linkedAccountId":"a"})", AppStorage::getString("goal_config_g"));
}

}  // namespace
}  // namespace vandrelle::testkit
