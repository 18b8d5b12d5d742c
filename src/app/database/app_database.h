#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "app/database/asset_price_cache_table.h"
#include "app/database/budgets_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/linked_accounts_table.h"
#include "app/database/recurring_transactions_table.h"
#include "app/database/savings_goals_table.h"
#include "app/database/schema.h"
#include "app/database/transactions_table.h"
#include "platform/sql/sql_connection.h"

namespace vandrelle {

// The store's database: its connection and its ten tables. Constructing it
// does no input or output; the connection opens (and creates or migrates
// the file) when the first statement runs through it. Statements run one at
// a time on the connection's worker, in the order issued.
//
// Ownership: owns the connection. One per process, kept until exit (the
// ledger engine makes it). Threads: main loop; `run`/`watch` from any thread.
class AppDatabase {
 public:
  static constexpr int kSchemaVersion = vandrelle::kSchemaVersion;

  explicit AppDatabase(std::unique_ptr<SqlConnection> connection);
  AppDatabase(const AppDatabase&) = delete;
  AppDatabase& operator=(const AppDatabase&) = delete;

  SqlConnection& connection() const { return *connection_; }

  // Queues `job(SqlSession&)` on the worker; see SqlConnection::run.
  template <class F>
  auto run(F job) const {
    return connection_->run(std::move(job));
  }

  // A query stream that re-runs after committed changes of `tables`.
  template <class T>
  Stream<T> watch(std::set<std::string> tables, std::function<T(SqlSession&)> query) const {
    return connection_->watch<T>(std::move(tables), std::move(query));
  }

  const AccountsTable& accounts() const { return AccountsTable::instance(); }
  const InvestmentHoldingsTable& investmentHoldings() const { return InvestmentHoldingsTable::instance(); }
  const TransactionsTable& transactions() const { return TransactionsTable::instance(); }
  const BudgetsTable& budgets() const { return BudgetsTable::instance(); }
  const RecurringTransactionsTable& recurringTransactions() const { return RecurringTransactionsTable::instance(); }
  const SavingsGoalsTable& savingsGoals() const { return SavingsGoalsTable::instance(); }
  const LinkedAccountsTable& linkedAccounts() const { return LinkedAccountsTable::instance(); }
  const AccountSnapshotsTable& accountSnapshots() const { return AccountSnapshotsTable::instance(); }
  const HoldingSnapshotsTable& holdingSnapshots() const { return HoldingSnapshotsTable::instance(); }
  const AssetPriceCacheTable& assetPriceCache() const { return AssetPriceCacheTable::instance(); }

  // The ten tables in creation order.
  const std::vector<const TableDefinition*>& allTables() const { return schemaTables(); }

 private:
  std::unique_ptr<SqlConnection> connection_;
};

// The name of the store's file in the application-support folder.
inline constexpr const char* kDatabaseFileName = "vandrelle_drift.db";

// A new, not yet opened connection to the store's file. Its first statement
// finds the application-support folder, opens (or creates) the file, and
// brings its schema to the current version before any statement runs; a
// failure of the folder lookup or of the schema step fails that statement and
// every later one with the same error. `onOpen`, when given, runs on the
// handle right after that step (the SQL functions a caller's statements use).
std::unique_ptr<SqlConnection> openConnection(std::function<void(SqlSession&)> onOpen = {});

}  // namespace vandrelle
