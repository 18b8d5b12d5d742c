/*
 * Lists the store's tables and index statements for schema creation and upgrade. Both lists are
 * function-local statics, built on the first call and returned by reference for the rest of the
 * process, so callers may keep the references.
 */
#include "app/database/schema.h"

#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "app/database/asset_price_cache_table.h"
#include "app/database/budgets_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/linked_accounts_table.h"
#include "app/database/recurring_transactions_table.h"
#include "app/database/savings_goals_table.h"
#include "app/database/transactions_table.h"

namespace vandrelle {

// Order matters for creation: accounts and investment_holdings come before recurring_transactions,
// whose columns reference them.
const std::vector<const TableDefinition*>& schemaTables() {
  static const std::vector<const TableDefinition*> tables = {
      &AccountsTable::instance(),         &InvestmentHoldingsTable::instance(),
      &TransactionsTable::instance(),     &BudgetsTable::instance(),
      &RecurringTransactionsTable::instance(), &SavingsGoalsTable::instance(),
      &LinkedAccountsTable::instance(),   &AccountSnapshotsTable::instance(),
      &HoldingSnapshotsTable::instance(), &AssetPriceCacheTable::instance(),
  };
  return tables;
}

// Each statement carries IF NOT EXISTS, so running the list again keeps the indexes that are
// already there; an upgrade from before version 9 does run it again.
const std::vector<std::string>& indexStatements() {
  static const std::vector<std::string> statements = {
      "CREATE INDEX IF NOT EXISTS idx_transactions_date ON transactions (date)",
      "CREATE INDEX IF NOT EXISTS idx_transactions_category ON transactions (category)",
      "CREATE INDEX IF NOT EXISTS idx_transactions_is_income ON transactions (is_income)",
      "CREATE INDEX IF NOT EXISTS idx_transactions_account_id ON transactions (account_id)",
      "CREATE INDEX IF NOT EXISTS idx_account_snapshots_month ON account_snapshots (month)",
      "CREATE INDEX IF NOT EXISTS idx_account_snapshots_account_id ON account_snapshots (account_id)",
  };
  return statements;
}

}  // namespace vandrelle
