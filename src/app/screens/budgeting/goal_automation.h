#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/models/account.h"
#include "platform/state/provider_container.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The savings-goal automation of the budgeting page, while the page lives:
// each new value of accountsProvider that holds the account list, arriving
// after this object was made, starts GoalService::processGoals with the
// savings goals held now (when savingsGoalsProvider holds them) and those
// accounts. Runs are not waited for and their outcome is ignored
// (GoalService lets one run at a time, so two quick changes add a due
// saving once). Nothing runs when it is made: a list that only repeats the
// accounts held then (the same ids and balances, as a stream that starts
// listening again delivers them) starts no run either.
//
// Ownership: a member of the page; borrows the container, which outlives it.
// Threads: main loop only.
class GoalAutomation {
 public:
  explicit GoalAutomation(ProviderContainer& container);

 private:
  using Balances = std::vector<std::pair<std::string, double>>;
  static Balances balancesOf(const std::vector<Account>& accounts);

  void onAccounts();

  ProviderContainer& container_;
  std::optional<Balances> heldAtStart_;  // until the first delivery
  ScopedConnection goalsWatch_;
  ScopedConnection accountsWatch_;
};

}  // namespace vandrelle
