// The savings-goal operations of DatabaseService.

#include "app/services/ledger/database_service.h"

#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/savings_goal_mapper.h"

namespace vandrelle {
namespace {

// By name in SQLite's default (byte) order.
std::vector<SavingsGoal> readSavingsGoals(SqlSession& session) {
  std::vector<SavingsGoal> goals;
  for (auto& row : SavingsGoalsTable::instance().select(session, "ORDER BY name"))
    goals.push_back(mapSavingsGoal(std::move(row)));
  return goals;
}

}  // namespace

// The same reader serves the one-off read and the watch, so both give goals in the same order.
Task<std::vector<SavingsGoal>> DatabaseService::getSavingsGoals() { return ledgerJobs().run(readSavingsGoals); }

Stream<std::vector<SavingsGoal>> DatabaseService::watchSavingsGoals() {
  // Keyed on the savings_goals table alone; each emission is a fresh run of readSavingsGoals.
  return database().watch<std::vector<SavingsGoal>>({"savings_goals"}, readSavingsGoals);
}

Task<void> DatabaseService::insertSavingsGoal(const SavingsGoal& goal) {
  // The goal is captured by copy because the job runs later on the ledger's jobs, after the
  // caller's reference may be gone.
  return ledgerJobs().run([goal](SqlSession& session) {
    // Insert-or-replace, so a goal whose key already exists is overwritten by the whole companion.
    SavingsGoalsTable::instance().insertOrReplace(session, createSavingsGoalCompanion(goal));
  });
}

Task<void> DatabaseService::updateSavingsGoal(const SavingsGoal& goal) {
  return ledgerJobs().run([goal](SqlSession& session) {
    // The companion carries every column, so the row with this id is rewritten in full rather than
    // patched.
    SavingsGoalsTable::instance().updateById(session, goal.id(), createSavingsGoalCompanion(goal));
  });
}

Task<void> DatabaseService::deleteSavingsGoal(const std::string& goalId) {
  return ledgerJobs().run(
      [goalId](SqlSession& session) { SavingsGoalsTable::instance().deleteById(session, goalId); });
}

}  // namespace vandrelle
