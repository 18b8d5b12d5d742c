#pragma once

#include <vector>

#include "app/models/account.h"
#include "app/models/budget.h"
#include "app/models/investment_holding.h"
#include "app/models/recurring_transaction.h"
#include "app/models/savings_goal.h"
#include "app/models/transaction.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A household's store with something on every page: an account of each
// type, half a year of income and spending, budgets, goals, recurring
// series and holdings, so lists, cards and charts all have content.
struct TourStore {
  std::vector<Account> accounts;
  std::vector<Transaction> transactions;
  std::vector<Budget> budgets;
  std::vector<SavingsGoal> goals;
  std::vector<RecurringTransaction> series;
  std::vector<InvestmentHolding> holdings;

  const Account& accountOfType(const std::string& type) const;
};

const TourStore& tourStore();

// Writes the whole store into `world`'s ledger, each write waited for.
void seedTourStore(ScreenWorld& world);

}  // namespace vandrelle::testkit
