/*
 * Empties every ledger table through the given session by calling each table's deleteAll in a
 * fixed order. Transactions, recurring transactions, holdings, linked accounts, budgets, savings
 * goals and both snapshot tables are cleared first, and accounts last.
 */
#include "app/services/ledger/ledger_rows_wipe.h"

#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "app/database/budgets_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/linked_accounts_table.h"
#include "app/database/recurring_transactions_table.h"
#include "app/database/savings_goals_table.h"
#include "app/database/transactions_table.h"

namespace vandrelle {

void deleteLedgerRows(SqlSession& session) {
  TransactionsTable::instance().deleteAll(session);
  RecurringTransactionsTable::instance().deleteAll(session);
  InvestmentHoldingsTable::instance().deleteAll(session);
  LinkedAccountsTable::instance().deleteAll(session);
  BudgetsTable::instance().deleteAll(session);
  SavingsGoalsTable::instance().deleteAll(session);
  AccountSnapshotsTable::instance().deleteAll(session);
  HoldingSnapshotsTable::instance().deleteAll(session);
  // Accounts go last because every table cleared above holds rows that refer to an account.
  AccountsTable::instance().deleteAll(session);
}

}  // namespace vandrelle
