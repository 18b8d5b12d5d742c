// The budget operations of DatabaseService.

#include "app/services/ledger/database_service.h"

#include "app/services/ledger/budget_mapper.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {
namespace {

// Row order: no ORDER BY, as the store keeps them.
std::vector<Budget> readBudgets(SqlSession& session) {
  std::vector<Budget> budgets;
  // Each row is mapped as it is read, so a stored alert text that cannot be read still gives a
  // budget, with 75 for the bad pieces.
  for (auto& row : BudgetsTable::instance().select(session)) budgets.push_back(mapBudget(std::move(row)));
  return budgets;
}

}  // namespace

Task<std::vector<Budget>> DatabaseService::getBudgets() { return ledgerJobs().run(readBudgets); }

Stream<std::vector<Budget>> DatabaseService::watchBudgets() {
  // The stream watches the budgets table alone and reads with the same readBudgets as getBudgets,
  // so both give the rows in the same order.
  return database().watch<std::vector<Budget>>({"budgets"}, readBudgets);
}

Task<void> DatabaseService::insertBudget(const Budget& budget) {
  return ledgerJobs().run([budget](SqlSession& session) {
    // insertOrReplace: a budget whose id already exists replaces that row instead of failing.
    BudgetsTable::instance().insertOrReplace(session, createBudgetCompanion(budget));
  });
}

Task<void> DatabaseService::updateBudget(const Budget& budget) {
  return ledgerJobs().run([budget](SqlSession& session) {
    // Uses the same companion as insertBudget, so a non-finite threshold throws inside the job and
    // nothing is written.
    BudgetsTable::instance().updateById(session, budget.id(), createBudgetCompanion(budget));
  });
}

Task<void> DatabaseService::deleteBudget(const std::string& budgetId) {
  return ledgerJobs().run(
      [budgetId](SqlSession& session) { BudgetsTable::instance().deleteById(session, budgetId); });
}

}  // namespace vandrelle
