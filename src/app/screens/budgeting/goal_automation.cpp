/*
 * Starts savings-goal processing when the account list changes. The constructor records the
 * balances held at that moment, then watches both providers. onAccounts skips the first delivery
 * if it repeats that record; otherwise it passes the current goals and accounts to
 * GoalService::processGoals.
 */
#include "app/screens/budgeting/goal_automation.h"

#include "app/providers/providers.h"
#include "app/services/planning/goal_service.h"

namespace vandrelle {

GoalAutomation::GoalAutomation(ProviderContainer& container) : container_(container) {
  const auto& accounts = container_.read(accountsProvider);
  if (accounts.hasValue()) heldAtStart_ = balancesOf(accounts.value());
  // Watched so that the goals are current whenever the accounts change.
  goalsWatch_ = container_.watch(savingsGoalsProvider, [] {});
  accountsWatch_ = container_.watch(accountsProvider, [this] { onAccounts(); });
}

GoalAutomation::Balances GoalAutomation::balancesOf(const std::vector<Account>& accounts) {
  Balances balances;
  balances.reserve(accounts.size());
  for (const auto& account : accounts) balances.emplace_back(account.id(), account.balance());
  return balances;
}

void GoalAutomation::onAccounts() {
  const auto& accounts = container_.read(accountsProvider);
  if (!accounts.hasValue() || accounts.isLoading() || accounts.hasError()) return;
  // std::exchange clears the record on the first complete delivery whether or not it matches, so
  // at most that one delivery is skipped. The comparison is by id and balance, in list order.
  if (auto held = std::exchange(heldAtStart_, std::nullopt); held && *held == balancesOf(accounts.value())) return;
  const auto& goals = container_.read(savingsGoalsProvider);
  if (!goals.hasValue()) return;
  GoalService::processGoals(goals.value(), accounts.value()).then([] {}, [](std::exception_ptr) {});
}

}  // namespace vandrelle
