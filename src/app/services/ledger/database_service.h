#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database/app_database.h"
#include "app/database/account_snapshots_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/models/account.h"
#include "app/models/budget.h"
#include "app/models/investment_holding.h"
#include "app/models/recurring_transaction.h"
#include "app/models/savings_goal.h"
#include "app/models/transaction.h"
#include "platform/async/row_progress.h"
#include "platform/async/stream.h"
#include "platform/async/task.h"
#include "app/services/ledger/month_positions.h"
#include "app/services/ledger/report_rows.h"
#include "app/services/ledger/transaction_query.h"

namespace vandrelle {

// The ledger engine: every read and write of accounts, transactions and
// recurring series goes through these operations, which keep each account's
// balance consistent with its transactions.
//
// Operations return at once; their work runs as jobs on the database worker,
// and every operation, reads included, applies in the order issued, also
// while an earlier transaction write waits for a rate download (ledger_jobs.h).
// Any error travels in the task. A transaction write is one database
// transaction with its balance recomputation and rolls back whole on any
// error. Conversions use rates fetched before the job runs (never a network
// request inside a job). Streams emit when listened to and again after every
// committed change of the tables they read, with the rows mapped to records
// on the worker.
//
// Threads: any thread may call; stream listeners and `then` continuations run
// on the main loop. The database handle lives until `close`, which the
// application calls when it quits and which exit runs in any case (registered
// with atexit when the handle is made, after what its jobs use).
class DatabaseService {
 public:
  DatabaseService() = delete;

  // The one database of the process, made on first use over openConnection();
  // the file opens with the first statement.
  static AppDatabase& database();
  // Finishes every operation issued so far (writes waiting for rates
  // included), then closes the file. Later operations fail with "The ledger
  // store is closed"; `database()` throws it. Blocks; not on the SQL worker.
  static void close();
  // Closes the store and forgets it and the fetched rates, so that the next
  // use opens the file of the current application-support folder. Tests only;
  // no stream of the old handle may still be listened to.
  static void resetDatabaseForTesting();

  // Accounts, by name in byte order (upper case before lower case).
  static Task<std::vector<Account>> getAccounts();
  static Stream<std::vector<Account>> watchAccounts();
  // Insert-or-replace, then a "manual" snapshot of the balance for the current
  // month; two statements, so a failed snapshot leaves the account written.
  static Task<void> insertAccount(const Account& account);
  // Rewrites every column, balance included, as given.
  static Task<void> updateAccount(const Account& account);
  // Deletes the account's holdings, transactions, recurring series and then
  // the account, all in one transaction (a failure deletes nothing); its
  // snapshots stay.
  static Task<void> deleteAccount(const std::string& accountId);

  // Every balance converted into the base currency (preference
  // user_base_currency, "EUR" when unset) and summed.
  static Task<double> getTotalNetWorth();
  // The plain sum of the balances, each in its own currency.
  static Stream<double> watchTotalNetWorth();

  // All transactions, newest first.
  static Task<std::vector<Transaction>> getTransactions();
  static Stream<std::vector<Transaction>> watchTransactions(const TransactionQuery& query = {});
  // The keys of the same list, in its order, and the rows of some of them:
  // a long list holds its keys and reads the rows it shows.
  static Stream<TransactionKeys> watchTransactionKeys(const TransactionQuery& query);
  static Task<std::vector<std::optional<Transaction>>> getTransactionsByKeys(std::vector<std::int64_t> keys);

  static Task<void> insertTransaction(const Transaction& transaction);
  // Taken by value: an import hands its rows over instead of copying them.
  static Task<void> insertTransactions(std::vector<Transaction> transactions);
  static Task<void> updateTransaction(const Transaction& transaction);
  // `accountId` is the account the caller shows the transaction in; the
  // stored row's own account is recomputed as well when it differs.
  static Task<void> deleteTransaction(const std::string& id, const std::string& accountId);

  // Recurring series, by next date.
  static Task<std::vector<RecurringTransaction>> getRecurringTransactions();
  static Stream<std::vector<RecurringTransaction>> watchRecurringTransactions();
  static Task<void> insertRecurringTransaction(const RecurringTransaction& series);
  static Task<void> updateRecurringTransaction(const RecurringTransaction& series);
  // The transactions it generated stay.
  static Task<void> deleteRecurringTransaction(const std::string& seriesId);
  // Turns every due occurrence of the active series into a transaction with
  // the id "rt-<series id>-<ISO occurrence>", skipping ids already stored;
  // gives the number created. Each insert is its own transaction write.
  static Task<int> processRecurringTransactions();

  // Number of transactions per account id and per category name; keys without
  // transactions are absent.
  static Stream<std::map<std::string, int>> watchAccountCounts();
  static Stream<std::map<std::string, int>> watchCategoryCounts();

  // Holdings and snapshots (holding_*.cpp, snapshot_*.cpp).
  // The account's holdings, or all holdings without `accountId`; name ascending.
  static Task<std::vector<InvestmentHolding>> getInvestmentHoldings(
      const std::optional<std::string>& accountId = std::nullopt);
  // All holdings, name ascending.
  static Stream<std::vector<InvestmentHolding>> watchInvestmentHoldings();
  // An owner's snapshot rows, month descending.
  static Task<std::vector<DriftHoldingSnapshot>> getSnapshotsForHolding(const std::string& holdingId);
  static Task<std::vector<DriftAccountSnapshot>> getSnapshotsForAccount(const std::string& accountId);
  // Writes the holding, then a new "manual" snapshot of its acquisition month
  // (the current month without a date), then, for a dated holding with a
  // positive annual rate, its timeline, then its account from its holdings;
  // one database transaction. A dated market-priced holding's snapshot takes
  // the historical price at its acquisition date when one is found (looked
  // up and cached before the write is issued, so operations issued during
  // the lookup may apply first); the holding keeps its own price.
  static Task<void> insertInvestmentHolding(const InvestmentHolding& holding);
  // Rewrites every column, then recomputes its account; snapshots stay.
  static Task<void> updateInvestmentHolding(const InvestmentHolding& holding);
  // Deletes the holding and recomputes its account; its snapshots, cached
  // prices and transaction links stay. Nothing for an unknown id.
  static Task<void> deleteInvestmentHolding(const std::string& holdingId);
  // Sets the five values (period "annual") and rebuilds the timeline.
  static Task<void> createAppreciationSnapshots(const std::string& holdingId, LocalDateTime acquisitionDate,
                                                const std::string& currency, double costBasis, double annualRate);
  // Insert-or-replace by id; a row naming a holding then brings the holding
  // to its latest snapshot and recomputes its account.
  static Task<void> insertHoldingSnapshot(const HoldingSnapshotsCompanion& snapshot);
  // Insert-or-replace by id; nothing else.
  static Task<void> insertAccountSnapshot(const AccountSnapshotsCompanion& snapshot);
  // The account's balance from its holdings; fails for an unknown account.
  static Task<void> recalculateBalanceFromHoldings(const std::string& accountId);
  // The historical price on `date`, cached when found; none when no source
  // has one. Fails only once the store is closed: any other error is logged
  // ("Error fetching price for <symbol>: ") and gives none.
  static Task<std::optional<double>> fetchAndCachePrice(const std::string& symbol, const std::string& assetClass,
                                                        LocalDateTime date);
  // Regenerates the automatic snapshots between and after the manual ones:
  // without `holdingId` of every account, then of every holding; with it, of
  // that holding only (nothing for an unknown id). Month-end prices are looked
  // up (cache first) before the rows are written; rate-driven and linked
  // holdings are rebuilt instead; touched accounts are recomputed from their
  // holdings at the end. An error ends the run at its owner, which stays as
  // it was, and keeps the owners before it (snapshot_gap_run.h).
  static Task<void> fillSnapshotGaps(const std::optional<std::string>& holdingId = std::nullopt);
  // Deletes one snapshot; a "manual" one also takes the "auto" rows after it
  // up to the next "manual" month. A deleted "manual" holding row is followed
  // by gap filling of its holding, an "auto" one by bringing the holding to
  // its latest snapshot with its account recomputed. Unknown ids do nothing.
  static Task<void> deleteHoldingSnapshot(const std::string& snapshotId);
  // Account rows get no refill (the next full gap filling brings them back)
  // and the account's balance stays.
  static Task<void> deleteAccountSnapshot(const std::string& snapshotId);

  // Budgets and savings goals (budget_operations.cpp, savings_goal_operations.cpp).
  // All budgets in the store's row order (no sorting).
  static Task<std::vector<Budget>> getBudgets();
  static Stream<std::vector<Budget>> watchBudgets();
  // Insert-or-replace by id.
  static Task<void> insertBudget(const Budget& budget);
  // Rewrites every column of the row with the budget's id; none changes when
  // there is no such row.
  static Task<void> updateBudget(const Budget& budget);
  static Task<void> deleteBudget(const std::string& budgetId);
  // All goals by name in byte order (upper case before lower case).
  static Task<std::vector<SavingsGoal>> getSavingsGoals();
  static Stream<std::vector<SavingsGoal>> watchSavingsGoals();
  static Task<void> insertSavingsGoal(const SavingsGoal& goal);
  static Task<void> updateSavingsGoal(const SavingsGoal& goal);
  // The goal's automation settings (goal_config_<id>) stay.
  static Task<void> deleteSavingsGoal(const std::string& goalId);

  // Reports (net_worth_series.cpp, monthly_report.cpp, category_totals.cpp,
  // historical_positions.cpp). Read-only. Series, monthly report and category
  // totals are in the base currency (the preference user_base_currency, "EUR"
  // when unset, read at the call); every conversion uses today's rates, each
  // currency pair looked up once per call.
  // Monthly net worth from the first month with data (the earliest
  // transaction or holding snapshot of the whole store) to the current month,
  // ascending; for one account and/or for accounts of the given types (none
  // or an empty list: no filter). Empty when no account passes the filters.
  static Task<std::vector<ReportRow>> getMonthlyCashFlow(const std::optional<std::string>& accountId = std::nullopt,
                                                         const std::vector<std::string>& accountTypes = {});
  // Twelve rows, the current month last; transfers and investment, equity and
  // debt accounts left out.
  static Task<std::vector<ReportRow>> getMonthlyReport();
  // Totals per category between the two dates (both inclusive), largest first.
  // Spending leaves out investment and equity accounts; income counts all.
  static Task<CategoryTotals> getSpendingByCategory(LocalDateTime start, LocalDateTime end);
  static Task<CategoryTotals> getIncomeByCategory(LocalDateTime start, LocalDateTime end);
  // The holdings at the end of a "yyyy-MM" month: those with a snapshot then
  // (its units, price and currency), then appreciating holdings acquired
  // before the month ended, valued by their rate; the live ones for the
  // current month. A month text that does not parse fails the task.
  static Task<std::vector<InvestmentHolding>> getHistoricalHoldings(const std::string& month);
  // Every account with its later transactions undone from its balance; the
  // live accounts for the current month.
  static Task<std::vector<Account>> getHistoricalAccounts(const std::string& month);

  // Full-state document and start-up maintenance (full_state_*.cpp, maintenance_*.cpp).
  // The whole store and the application's preferences as one JSON document,
  // format version 3 (full_state_export.h). Changes nothing.
  static Task<std::string> exportToJson();
  // Replaces every table and the document's application preferences, all or
  // nothing (full_state_import.h); `progress` hears the rows stored.
  static Task<void> importFromJson(std::string text, RowProgress progress = {});
  // Folds the legacy account types ("investment", "asset" become "broker";
  // "credit_card", "loan", "mortgage" become "line_of_credit") and the asset
  // class "crypto" into "cryptos", exact text only, then deletes the holdings
  // whose account does not exist. Each statement commits by itself.
  static Task<void> normalizeAccountTypes();
  // Links each unlinked transaction whose metadata names a holding the import
  // could not find (pending_holding_links.h), each through updateTransaction;
  // gives the number linked. Those linked before an error stay linked.
  static Task<int> resolvePendingLinkedTransactions();
  // Keeps the first automatic snapshot row read of each owner and month and
  // deletes the others through deleteAccountSnapshot / deleteHoldingSnapshot,
  // so a holding is re-synced after each. Manual rows are never touched.
  static Task<void> cleanupDuplicateAutoSnapshots();
  // The background maintenance that start-up queues: the recurring engine,
  // the pending holding links, the duplicate clean-up and the gap filling of
  // every account and holding, each awaited. A step that meets another
  // instance's lock on the store runs again after a pause (a few times); any
  // other first error stops it and is logged as one line "Background
  // maintenance error: <error>"; the task itself always completes without
  // error. Steps continue on the main loop.
  static Task<void> runBackgroundMaintenance();

  // Per-table sync (holding_snapshot_batch.cpp, account_snapshot_batch.cpp).
  // Insert-or-replace by id of several snapshot rows in one job, then each
  // holding they name brought to its latest snapshot and its account
  // recomputed once: the end state of one insertHoldingSnapshot per row. For
  // the rows of one holding, so that a failure stays the holding's own.
  static Task<void> insertHoldingSnapshots(std::vector<HoldingSnapshotsCompanion> snapshots);
  // Insert-or-replace by id of several account snapshot rows in one job: the
  // end state of one insertAccountSnapshot per row. For the rows of one
  // account, so that a failure stays the account's own.
  static Task<void> insertAccountSnapshots(std::vector<AccountSnapshotsCompanion> snapshots);

  // Account deletion (ledger_data_wipe.cpp).
  // Empties every table but the price cache (its prices are public), in one
  // transaction: also what deleting each account leaves behind (snapshots,
  // linked accounts, rows whose account is gone).
  static Task<void> deleteAllLedgerData();

  // Transfers into a brokerage account (brokerage_transfer.cpp).
  // One database transaction: writes the transfer's expense as
  // insertTransaction does, then raises the units and cost basis of the
  // receiving account's first holding (name order) of class "cash" in the
  // expense's currency by its amount, or, when there is none, creates a
  // holding "Cash" of that many units at price 1 as insertInvestmentHolding
  // does (with its "manual" snapshot of the current month); the receiver's
  // balance follows its holdings. Fails, and writes nothing, when either
  // account does not exist or the store fails, so a retry never doubles the
  // expense.
  static Task<void> insertBrokerageTransfer(const Transaction& expense, const std::string& receivingAccountId);

  // Month-end positions of many months (historical_positions_batch.cpp).
  // For each "yyyy-MM" month listed, in the order listed: the accounts as
  // getHistoricalAccounts gives them and the holdings as
  // getHistoricalHoldings gives them (the live ones for the current month),
  // from one job that reads each table once; the balances are rewound from
  // the newest month back. A month text that does not parse fails the task.
  static Task<std::vector<MonthPositions>> getHistoricalPositions(std::vector<std::string> months);

  // Rebuilt appreciation timelines (appreciation_snapshot_rebuild.cpp).
  // Deletes every snapshot row of the holding, "manual" ones included, then
  // does what createAppreciationSnapshots does, all in one database
  // transaction: when the rebuild fails, every old snapshot is kept.
  static Task<void> rebuildAppreciationSnapshots(const std::string& holdingId, LocalDateTime acquisitionDate,
                                                 const std::string& currency, double costBasis, double annualRate);
};

}  // namespace vandrelle
