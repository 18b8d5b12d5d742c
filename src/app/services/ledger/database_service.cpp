/*
 * Holds the process-wide ledger store (the database connection and its job queue), created on
 * first use behind a mutex and closed once. On top of it sit DatabaseService's account, net worth,
 * transaction, recurring series and count operations. Reads and writes run as jobs on the store's
 * queue, and streams come from the database's watch over named tables. Work that converts
 * currencies or waits on other tasks runs on the ledger executor instead. After close(),
 * database() throws, and no new store is made until resetDatabaseForTesting clears the slot.
 */
#include "app/services/ledger/database_service.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "app/services/ledger/account_total_function.h"
#include "platform/async/executor.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/services/ledger/account_rows.h"
#include "app/services/ledger/account_writes.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/rate_memo.h"
#include "app/services/ledger/record_mappers.h"
#include "app/services/ledger/recurring_engine.h"
#include "app/services/ledger/transaction_writes.h"
#include "app/services/stored_base_currency.h"

namespace vandrelle {
namespace {

// The database with the one ordered path of its operations. The jobs go
// first: closing finishes them while the connection is still open.
struct LedgerStore {
  // The job queue is built on the same connection the database owns, which is opened with the
  // account total function registered.
  LedgerStore()
      : database(std::make_unique<AppDatabase>(openConnection(registerAccountTotalFunction))),
        jobs(database->connection()) {}

  std::unique_ptr<AppDatabase> database;  // null once closed
  LedgerJobs jobs;
};

std::mutex storeMutex;
// Kept after close(), so later callers get the closed store rather than a new one; only
// resetDatabaseForTesting drops it.
std::shared_ptr<LedgerStore> storeSlot;  // guarded by storeMutex
// Once set, storeLocked never makes a new store.
bool storeClosed = false;                // guarded by storeMutex

// Exit calls atexit functions and destroys statics in the reverse order of
// their registration, so close() is registered once everything that queued
// jobs use exists (the tables, the main-loop dispatch, the executors): exit
// then closes the store before any of them is destroyed.
void closeAtExit() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    schemaTables();
    indexStatements();
    MainLoop::isInstalled();
    Executor::background();
    ledgerExecutor();
    // The once_flag keeps a store that is reset and made again from registering a second close.
    std::atexit([] { DatabaseService::close(); });
  });
}

// The store, made on first use. Threads: any; the caller holds storeMutex.
const std::shared_ptr<LedgerStore>& storeLocked() {
  if (!storeSlot) {
    if (storeClosed) throw std::logic_error("The ledger store is closed");
    // Registration comes before the store exists, so the statics touched there outlive the store
    // at exit.
    closeAtExit();
    storeSlot = std::make_shared<LedgerStore>();
  }
  return storeSlot;
}

// Returns a shared owner, so the caller keeps the store alive even if the slot is reset in the
// meantime.
std::shared_ptr<LedgerStore> currentStore() {
  std::lock_guard lock(storeMutex);
  return storeLocked();
}

LedgerJobs& jobs() { return currentStore()->jobs; }

std::vector<RecurringTransaction> readRecurringTransactions(SqlSession& session) {
  std::vector<RecurringTransaction> series;
  // Series come back in next_date order, earliest first.
  for (auto& row : RecurringTransactionsTable::instance().select(session, "ORDER BY next_date"))
    series.push_back(mapRecurringTransaction(std::move(row)));
  return series;
}

// Transactions per value of one column ("account_id" or "category"); the
// column name is ours, never input. COUNT(*) is answered from the column's
// index alone, where COUNT(id) would read every row of the table for its id.
std::map<std::string, int> countTransactionsBy(SqlSession& session, const std::string& column) {
  std::map<std::string, int> counts;
  // Only values found in transactions become keys, so an account or category with no transactions
  // has no entry.
  for (const auto& row :
       session.query("SELECT " + column + " AS value, COUNT(*) AS count FROM transactions GROUP BY " + column))
    counts[row.text("value")] = static_cast<int>(row.integer("count"));
  return counts;
}

}  // namespace

LedgerJobs& ledgerJobs() { return jobs(); }

Task<void> runLedgerJob(std::function<void(SqlSession&)> job) {
  // Takes the shared owner first, so the store outlives the call to run.
  const auto store = currentStore();
  return store->jobs.run(std::move(job));
}

AppDatabase& DatabaseService::database() {
  std::lock_guard lock(storeMutex);
  const auto& store = storeLocked();
  // The slot can still hold a store after close(), with its database moved out; this check turns
  // that case into an error.
  if (!store->database) throw std::logic_error("The ledger store is closed");
  return *store->database;
}

void DatabaseService::close() {
  std::shared_ptr<LedgerStore> store;
  {
    std::lock_guard lock(storeMutex);
    // Set before anything else, so no later call can make a new store.
    storeClosed = true;
    store = storeSlot;
  }
  // No store was ever made, so there is nothing to close.
  if (!store) return;
  // Runs without storeMutex held, so other threads can still reach the slot while the jobs finish.
  store->jobs.close();
  // Outside the lock: the connection finishes what its queue holds (stream
  // runs, direct jobs), then closes the file.
  std::unique_ptr<AppDatabase> database;
  {
    std::lock_guard lock(storeMutex);
    // The database is declared outside the block, so it is destroyed when close() returns, after
    // the lock has been released.
    database = std::move(store->database);
  }
}

void DatabaseService::resetDatabaseForTesting() {
  // The old store closes first; clearing the slot and the flag afterwards lets the next use open a
  // fresh store.
  close();
  RateMemo::resetForTesting();
  std::lock_guard lock(storeMutex);
  storeSlot.reset();
  storeClosed = false;
}

// Accounts

Task<std::vector<Account>> DatabaseService::getAccounts() { return jobs().run(readAccounts); }

Stream<std::vector<Account>> DatabaseService::watchAccounts() {
  return database().watch<std::vector<Account>>({"accounts"}, readAccounts);
}

Task<void> DatabaseService::insertAccount(const Account& account) {
  // The month key is taken when the call is made, not when the job runs.
  const auto month = toMonthKey(Clock::now());
  return jobs().run([account, month](SqlSession& session) { writeNewAccount(session, account, month); });
}

Task<void> DatabaseService::updateAccount(const Account& account) {
  return jobs().run([account](SqlSession& session) {
    // No rates are fetched and no balance is recalculated here, unlike the transaction writes.
    AccountsTable::instance().updateById(session, account.id(), createAccountCompanion(account));
  });
}

Task<void> DatabaseService::deleteAccount(const std::string& accountId) {
  // One transaction: a failure part way must not leave an account without
  // its holdings, or transactions without their account.
  return jobs().run([accountId](SqlSession& session) {
    // The dependent rows are deleted first and the account last, all inside one transaction.
    session.transaction([&] {
      InvestmentHoldingsTable::instance().deleteWhere(session, "account_id = ?", {accountId});
      TransactionsTable::instance().deleteWhere(session, "account_id = ?", {accountId});
      RecurringTransactionsTable::instance().deleteWhere(session, "account_id = ?", {accountId});
      AccountsTable::instance().deleteById(session, accountId);
    });
  });
}

// Net worth

Task<double> DatabaseService::getTotalNetWorth() {
  // convertBlocking may wait on rates, so the sum runs on the ledger executor while the account
  // read runs as a job.
  auto accounts = getAccounts();
  return ledgerExecutor().run([accounts] {
    const auto base = storedBaseCurrency();
    double total = 0;
    for (const auto& account : accounts.wait())
      total += ExchangeRateService::convertBlocking(account.currency(), base, account.balance());
    return total;
  });
}

Stream<double> DatabaseService::watchTotalNetWorth() {
  return database().watch<double>({"accounts"}, [](SqlSession& session) {
    double total = 0;
    // Unlike getTotalNetWorth, this adds the balances without conversion, so accounts in different
    // currencies are summed as they stand.
    for (const auto& account : readAccounts(session)) total += account.balance();
    return total;
  });
}

// Transactions

Task<std::vector<Transaction>> DatabaseService::getTransactions() {
  // The statement is built once, from an empty query, at the time of the call.
  return jobs().run(
      [statement = selectTransactions({})](SqlSession& session) { return readTransactions(session, statement); });
}

Stream<std::vector<Transaction>> DatabaseService::watchTransactions(const TransactionQuery& query) {
  return database().watch<std::vector<Transaction>>(
      {"transactions"},
      [query](SqlSession& session) { return readTransactions(session, selectTransactionsIn(session, query)); });
}

Stream<TransactionKeys> DatabaseService::watchTransactionKeys(const TransactionQuery& query) {
  return database().watch<TransactionKeys>(
      {"transactions"},
      [statement = selectTransactionKeys(query)](SqlSession& session) { return readTransactionKeys(session, statement); });
}

Task<std::vector<std::optional<Transaction>>> DatabaseService::getTransactionsByKeys(std::vector<std::int64_t> keys) {
  return jobs().run([keys = std::move(keys)](SqlSession& session) { return readTransactionsByKeys(session, keys); });
}

Task<void> DatabaseService::insertTransaction(const Transaction& transaction) {
  // runRated fetches the rates before the job, and writeTransactions then applies the balance rule
  // with them.
  return jobs().runRated([transaction](SqlSession& session, const RateBook& rates) {
    writeTransactions(session, {transaction}, rates);
  });
}

Task<void> DatabaseService::insertTransactions(std::vector<Transaction> transactions) {
  return jobs().runRated([transactions = std::move(transactions)](SqlSession& session, const RateBook& rates) {
    writeTransactions(session, transactions, rates);
  });
}

Task<void> DatabaseService::updateTransaction(const Transaction& transaction) {
  return jobs().runRated([transaction](SqlSession& session, const RateBook& rates) {
    rewriteTransaction(session, transaction, rates);
  });
}

Task<void> DatabaseService::deleteTransaction(const std::string& id, const std::string& accountId) {
  return jobs().runRated([id, accountId](SqlSession& session, const RateBook& rates) {
    // The account id goes to removeTransaction along with the transaction id.
    removeTransaction(session, id, accountId, rates);
  });
}

// Recurring series

Task<std::vector<RecurringTransaction>> DatabaseService::getRecurringTransactions() {
  return jobs().run(readRecurringTransactions);
}

Stream<std::vector<RecurringTransaction>> DatabaseService::watchRecurringTransactions() {
  return database().watch<std::vector<RecurringTransaction>>({"recurring_transactions"}, readRecurringTransactions);
}

Task<void> DatabaseService::insertRecurringTransaction(const RecurringTransaction& series) {
  return jobs().run([series](SqlSession& session) {
    RecurringTransactionsTable::instance().insertOrReplace(session, createRecurringCompanion(series));
  });
}

Task<void> DatabaseService::updateRecurringTransaction(const RecurringTransaction& series) {
  return jobs().run([series](SqlSession& session) {
    RecurringTransactionsTable::instance().updateById(session, series.id(), createRecurringCompanion(series));
  });
}

Task<void> DatabaseService::deleteRecurringTransaction(const std::string& seriesId) {
  return jobs().run([seriesId](SqlSession& session) {
    RecurringTransactionsTable::instance().deleteById(session, seriesId);
  });
}

Task<int> DatabaseService::processRecurringTransactions() {
  // The store is captured so its jobs outlive the call. The series are read as a job, and the
  // executor waits for them before processing, as of the clock when it runs.
  return ledgerExecutor().run([store = currentStore(), series = getRecurringTransactions()] {
    return processDueRecurringTransactions(store->jobs, series.wait(), Clock::now());
  });
}

// Counts

Stream<std::map<std::string, int>> DatabaseService::watchAccountCounts() {
  return database().watch<std::map<std::string, int>>(
      {"transactions"}, [](SqlSession& session) { return countTransactionsBy(session, "account_id"); });
}

Stream<std::map<std::string, int>> DatabaseService::watchCategoryCounts() {
  return database().watch<std::map<std::string, int>>(
      {"transactions"}, [](SqlSession& session) { return countTransactionsBy(session, "category"); });
}

}  // namespace vandrelle
