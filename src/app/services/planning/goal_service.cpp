#include "app/services/planning/goal_service.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <utility>

#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/preference_keys.h"
#include "platform/backend/nesting_bounded_json.h"
#include "platform/clock/clock.h"

namespace vandrelle {
namespace {

using std::chrono::days;
using std::chrono::hours;

constexpr hours kNeverSavedAge = days(365);

struct GoalRun {
  std::vector<SavingsGoal> goals;
  std::vector<Account> accounts;
};

// Whether a saving of `frequency` is due `elapsed` after the last one; never
// when the last one lies in the future.
bool savingIsDue(const std::string& frequency, std::chrono::system_clock::duration elapsed) {
  if (elapsed < elapsed.zero()) return false;
  if (frequency == "daily") return std::chrono::duration_cast<hours>(elapsed).count() > 23;
  if (frequency == "weekly") return std::chrono::duration_cast<days>(elapsed).count() > 6;
  if (frequency == "monthly") return std::chrono::duration_cast<days>(elapsed).count() > 29;
  return false;
}

// The cap of a linked account's balance: lowers `amount`, never raises it.
std::optional<double> cappedAmount(const GoalConfig& config, double amount, const std::vector<Account>& accounts) {
  if (!config.linkedAccountId) return std::nullopt;
  for (const auto& account : accounts) {
    if (account.id() != *config.linkedAccountId) continue;
    if (account.balance() < amount) return account.balance();
    return std::nullopt;
  }
  return std::nullopt;
}

// Handles one goal; waits for each write, so a failure stops the run.
void processGoal(const SavingsGoal& goal, const std::vector<Account>& accounts, LocalDateTime now) {
  const auto config = GoalService::getConfig(goal.id());
  if (!config) return;
  double amount = goal.currentAmount();
  bool changed = false;
  if (const auto capped = cappedAmount(*config, amount, accounts)) {
    amount = *capped;
    changed = true;
  }
  if (config->autoSaveAmount && *config->autoSaveAmount > 0 && config->autoSaveFrequency) {
    const auto lastSaving = config->lastAutoSaveDate.value_or(now - kNeverSavedAge);
    if (savingIsDue(*config->autoSaveFrequency, Clock::toInstant(now) - Clock::toInstant(lastSaving))) {
      amount += *config->autoSaveAmount;
      GoalConfig saved = *config;
      saved.lastAutoSaveDate = now;
      GoalService::saveConfig(goal.id(), saved).wait();
      changed = true;
    }
  }
  if (changed) DatabaseService::updateSavingsGoal(goal.copyWith({.currentAmount = amount})).wait();
}

void runGoals(const GoalRun& run) {
  const auto now = Clock::now();
  for (const auto& goal : run.goals) processGoal(goal, run.accounts, now);
}

// The turn-taking of runs: at most one in progress, and at most one waiting,
// which carries the newest input and the callers that wait for it.
class GoalRuns {
 public:
  Task<void> request(GoalRun input) {
    std::lock_guard lock(mutex_);
    if (!next_) next_.emplace();
    next_->input = std::move(input);
    auto task = next_->done.task();
    if (!running_) startNextLocked();
    return task;
  }

 private:
  struct Pending {
    GoalRun input;
    Task<void>::Promise done;
  };

  void startNextLocked() {
    running_ = true;
    auto pending = std::move(*next_);
    next_.reset();
    ledgerExecutor().submit([this, pending = std::move(pending)] {
      pending.done.settleWith([&] { runGoals(pending.input); });
      std::lock_guard lock(mutex_);
      running_ = false;
      if (next_) startNextLocked();
    });
  }

  std::mutex mutex_;
  bool running_ = false;           // guarded by mutex_
  std::optional<Pending> next_;    // guarded by mutex_
};

// Never destroyed: a run may still be finishing on the executor while the
// process exits.
GoalRuns& goalRuns() {
  static auto* runs = new GoalRuns();
  return *runs;
}

}  // namespace

std::optional<GoalConfig> GoalService::getConfig(const std::string& goalId) {
  const auto text = AppStorage::getString(preference_keys::goalConfigKey(goalId));
  if (!text) return std::nullopt;
  try {
    return GoalConfig::fromMap(parseNestingBoundedJson<nlohmann::ordered_json>(*text));
  } catch (const std::exception&) {
    return std::nullopt;  // unreadable settings leave the goal without automation
  }
}

Task<void> GoalService::saveConfig(const std::string& goalId, const GoalConfig& config) {
  std::string text;
  try {
    text = config.toMap().dump();
  } catch (...) {
    return Task<void>::fromException(std::current_exception());
  }
  return AppStorage::setString(preference_keys::goalConfigKey(goalId), text);
}

Task<void> GoalService::processGoals(std::vector<SavingsGoal> goals, std::vector<Account> accounts) {
  return goalRuns().request({std::move(goals), std::move(accounts)});
}

}  // namespace vandrelle
