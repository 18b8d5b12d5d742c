// The ledger-wide delete of DatabaseService that account deletion ends with.

#include "app/services/ledger/database_service.h"

#include "app/database/accounts_table.h"
#include "app/database/budgets_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/linked_accounts_table.h"
#include "app/database/recurring_transactions_table.h"
#include "app/database/savings_goals_table.h"
#include "app/database/transactions_table.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {

Task<void> DatabaseService::deleteAllLedgerData() {
  return ledgerJobs().run([](SqlSession& session) {
    session.transaction([&] {
      TransactionsTable::instance().deleteAll(session);
      RecurringTransactionsTable::instance().deleteAll(session);
      InvestmentHoldingsTable::instance().deleteAll(session);
      LinkedAccountsTable::instance().deleteAll(session);
      BudgetsTable::instance().deleteAll(session);
      SavingsGoalsTable::instance().deleteAll(session);
      AccountSnapshotsTable::instance().deleteAll(session);
      HoldingSnapshotsTable::instance().deleteAll(session);
      AccountsTable::instance().deleteAll(session);
    });
  });
}

}  // namespace vandrelle
