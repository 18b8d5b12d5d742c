#include "app/screens/budgeting/goal_automation.h"

#include "app/providers/providers.h"
#include "app/services/planning/goal_service.h"

namespace vandrelle {

GoalAutomation::GoalAutomation(ProviderContainer& container) : container_(container) {
  // Watched so that the goals are current whenever the accounts change.
  goalsWatch_ = container_.watch(savingsGoalsProvider, [] {});
  accountsWatch_ = container_.watch(accountsProvider, [this] { onAccounts(); });
}

void GoalAutomation::onAccounts() {
  const auto& accounts = container_.read(accountsProvider);
  if (!accounts.hasValue() || accounts.isLoading() || accounts.hasError()) return;
  const auto& goals = container_.read(savingsGoalsProvider);
  if (!goals.hasValue()) return;
  GoalService::processGoals(goals.value(), accounts.value()).then([] {}, [](std::exception_ptr) {});
}

}  // namespace vandrelle
