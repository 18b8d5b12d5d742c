#include "app/services/ledger/database_service.h"

#include <mutex>
#include <utility>

#include "platform/clock/iso_date_time.h"
#include "platform/uuid/uuid.h"
#include "app/services/app_storage.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/preference_keys.h"
#include "app/services/ledger/record_mappers.h"
#include "app/services/ledger/recurring_engine.h"
#include "app/services/ledger/transaction_writes.h"

namespace vandrelle {
namespace {

std::mutex databaseMutex;
std::unique_ptr<AppDatabase> databaseSlot;  // guarded by databaseMutex

std::vector<Account> readAccounts(SqlSession& session) {
  std::vector<Account> accounts;
  for (auto& row : AccountsTable::instance().select(session, "ORDER BY name"))
    accounts.push_back(mapAccount(std::move(row)));
  return accounts;
}

std::vector<Transaction> readTransactions(SqlSession& session, const BoundStatement& statement) {
  const auto& table = TransactionsTable::instance();
  std::vector<Transaction> transactions;
  session.forEach(statement.sql, statement.params,
                  [&](const SqlRow& row) { transactions.push_back(mapTransaction(table.map(row))); });
  return transactions;
}

std::vector<RecurringTransaction> readRecurringTransactions(SqlSession& session) {
  std::vector<RecurringTransaction> series;
  for (auto& row : RecurringTransactionsTable::instance().select(session, "ORDER BY next_date"))
    series.push_back(mapRecurringTransaction(std::move(row)));
  return series;
}

// Transactions per value of one column ("account_id" or "category"); the
// column name is ours, never input.
std::map<std::string, int> countTransactionsBy(SqlSession& session, const std::string& column) {
  std::map<std::string, int> counts;
  for (const auto& row :
       session.query("SELECT " + column + " AS value, COUNT(id) AS count FROM transactions GROUP BY " + column))
    counts[row.text("value")] = static_cast<int>(row.integer("count"));
  return counts;
}

std::string baseCurrency() {
  auto stored = AppStorage::getString(preference_keys::kUserBaseCurrency);
  return stored && !stored->empty() ? *stored : "EUR";
}

Task<void> runTransactionWrite(RatedJob job) {
  return runRatedJob(DatabaseService::database().connection(), std::move(job));
}

}  // namespace

AppDatabase& DatabaseService::database() {
  std::lock_guard lock(databaseMutex);
  if (!databaseSlot) databaseSlot = std::make_unique<AppDatabase>(openConnection());
  return *databaseSlot;
}

void DatabaseService::resetDatabaseForTesting() {
  std::unique_ptr<AppDatabase> previous;
  {
    std::lock_guard lock(databaseMutex);
    previous = std::move(databaseSlot);
  }
  // Destroyed outside the lock: it finishes its queued jobs first.
}

// Accounts

Task<std::vector<Account>> DatabaseService::getAccounts() { return database().run(readAccounts); }

Stream<std::vector<Account>> DatabaseService::watchAccounts() {
  return database().watch<std::vector<Account>>({"accounts"}, readAccounts);
}

Task<void> DatabaseService::insertAccount(const Account& account) {
  const auto month = toMonthKey(Clock::now());
  return database().run([account, month](SqlSession& session) {
    AccountsTable::instance().insertOrReplace(session, createAccountCompanion(account));
    AccountSnapshotsTable::instance().insert(session, AccountSnapshotsCompanion{
                                                          .id = newUuid(),
                                                          .accountId = account.id(),
                                                          .month = month,
                                                          .balance = account.balance(),
                                                          .currency = account.currency(),
                                                          .source = std::string("manual"),
                                                      });
  });
}

Task<void> DatabaseService::updateAccount(const Account& account) {
  return database().run([account](SqlSession& session) {
    AccountsTable::instance().updateById(session, account.id(), createAccountCompanion(account));
  });
}

Task<void> DatabaseService::deleteAccount(const std::string& accountId) {
  return database().run([accountId](SqlSession& session) {
    InvestmentHoldingsTable::instance().deleteWhere(session, "account_id = ?", {accountId});
    TransactionsTable::instance().deleteWhere(session, "account_id = ?", {accountId});
    RecurringTransactionsTable::instance().deleteWhere(session, "account_id = ?", {accountId});
    AccountsTable::instance().deleteById(session, accountId);
  });
}

// Net worth

Task<double> DatabaseService::getTotalNetWorth() {
  auto accounts = getAccounts();
  return ledgerExecutor().run([accounts] {
    const auto base = baseCurrency();
    double total = 0;
    for (const auto& account : accounts.wait())
      total += ExchangeRateService::convertBlocking(account.currency(), base, account.balance());
    return total;
  });
}

Stream<double> DatabaseService::watchTotalNetWorth() {
  return database().watch<double>({"accounts"}, [](SqlSession& session) {
    double total = 0;
    for (const auto& account : readAccounts(session)) total += account.balance();
    return total;
  });
}

// Transactions

Task<std::vector<Transaction>> DatabaseService::getTransactions() {
  return database().run(
      [statement = selectTransactions({})](SqlSession& session) { return readTransactions(session, statement); });
}

Stream<std::vector<Transaction>> DatabaseService::watchTransactions(const TransactionQuery& query) {
  return database().watch<std::vector<Transaction>>(
      {"transactions"},
      [statement = selectTransactions(query)](SqlSession& session) { return readTransactions(session, statement); });
}

Task<void> DatabaseService::insertTransaction(const Transaction& transaction) {
  return runTransactionWrite([transaction](SqlSession& session, const RateBook& rates) {
    writeTransactions(session, {transaction}, rates);
  });
}

Task<void> DatabaseService::insertTransactions(const std::vector<Transaction>& transactions) {
  return runTransactionWrite([transactions](SqlSession& session, const RateBook& rates) {
    writeTransactions(session, transactions, rates);
  });
}

Task<void> DatabaseService::updateTransaction(const Transaction& transaction) {
  return runTransactionWrite([transaction](SqlSession& session, const RateBook& rates) {
    rewriteTransaction(session, transaction, rates);
  });
}

Task<void> DatabaseService::deleteTransaction(const std::string& id, const std::string& accountId) {
  return runTransactionWrite([id, accountId](SqlSession& session, const RateBook& rates) {
    removeTransaction(session, id, accountId, rates);
  });
}

// Recurring series

Task<std::vector<RecurringTransaction>> DatabaseService::getRecurringTransactions() {
  return database().run(readRecurringTransactions);
}

Stream<std::vector<RecurringTransaction>> DatabaseService::watchRecurringTransactions() {
  return database().watch<std::vector<RecurringTransaction>>({"recurring_transactions"}, readRecurringTransactions);
}

Task<void> DatabaseService::insertRecurringTransaction(const RecurringTransaction& series) {
  return database().run([series](SqlSession& session) {
    RecurringTransactionsTable::instance().insertOrReplace(session, createRecurringCompanion(series));
  });
}

Task<void> DatabaseService::updateRecurringTransaction(const RecurringTransaction& series) {
  return database().run([series](SqlSession& session) {
    RecurringTransactionsTable::instance().updateById(session, series.id(), createRecurringCompanion(series));
  });
}

Task<void> DatabaseService::deleteRecurringTransaction(const std::string& seriesId) {
  return database().run([seriesId](SqlSession& session) {
    RecurringTransactionsTable::instance().deleteById(session, seriesId);
  });
}

Task<int> DatabaseService::processRecurringTransactions() {
  return ledgerExecutor().run([series = getRecurringTransactions()] {
    return processDueRecurringTransactions(database(), series.wait(), Clock::now());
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
