#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/savings_goal.h"
#include "app/services/planning/goal_config.h"
#include "platform/async/task.h"

namespace vandrelle {

// The savings-goal automation: each goal's GoalConfig lives in the
// preferences under "goal_config_<goal id>" (compact JSON of its map form)
// and outlives the goal.
//
// `processGoals` caps each configured goal's saved amount at the balance of
// its linked account (only ever lowering it, compared without conversion)
// and adds its automatic saving when one is due (daily after 24 hours,
// weekly after 7 days, monthly after 30 days; a goal never saved counts as
// saved 365 days ago), once however many periods passed. A due saving stores
// the configuration with the new date before the goal is written; the run
// stops at the first failing write and what ran before stays.
//
// Runs take turns: two overlapping runs would both find a saving due and add
// it twice. A call made while a run is in progress waits for it and then
// runs once with the goals and accounts of the newest such call; every call
// made meanwhile completes with that run.
//
// Threads: any. Runs happen on the ledger's executor; the turn-taking state
// is guarded by a mutex.
class GoalService {
 public:
  GoalService() = delete;

  // The stored configuration; none when nothing is stored or the text cannot
  // be read as one (never fails).
  static std::optional<GoalConfig> getConfig(const std::string& goalId);
  // Replaces the stored configuration; a non-finite amount fails the task.
  static Task<void> saveConfig(const std::string& goalId, const GoalConfig& config);
  static Task<void> processGoals(std::vector<SavingsGoal> goals, std::vector<Account> accounts);
};

}  // namespace vandrelle
