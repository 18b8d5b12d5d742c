#include "app/services/cloud/sync_service.h"

#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/ledger/database_service.h"
#include "platform/backend/backend_client.h"

namespace vandrelle {
namespace {

using Rows = std::vector<nlohmann::json>;

// The remote rows of every local row of the five tables, all built before
// the first request, so that a value JSON cannot carry stops the push before
// anything is sent.
struct LocalRows {
  Rows accounts;
  Rows holdings;
  Rows accountSnapshots;
  Rows holdingSnapshots;
  Rows transactions;
};

template <class Record, class Builder>
Rows rowsOf(const std::vector<Record>& records, const std::string& userId, Builder build) {
  Rows rows;
  rows.reserve(records.size());
  for (const auto& record : records) rows.push_back(build(record, userId));
  return rows;
}

// Every row of a local table in store order, read through the store's handle.
template <class Table>
auto storedRows(const Table& table) {
  return DatabaseService::database().run([&table](SqlSession& session) { return table.select(session); }).wait();
}

LocalRows readLocalRows(const std::string& userId) {
  const auto& database = DatabaseService::database();
  return LocalRows{
      .accounts = rowsOf(DatabaseService::getAccounts().wait(), userId, SyncService::accountToCloudRow),
      .holdings = rowsOf(DatabaseService::getInvestmentHoldings().wait(), userId, SyncService::holdingToCloudRow),
      .accountSnapshots =
          rowsOf(storedRows(database.accountSnapshots()), userId, SyncService::accountSnapshotToCloudRow),
      .holdingSnapshots =
          rowsOf(storedRows(database.holdingSnapshots()), userId, SyncService::holdingSnapshotToCloudRow),
      .transactions = rowsOf(DatabaseService::getTransactions().wait(), userId, SyncService::transactionToCloudRow)};
}

void upsertEach(const char* table, Rows& rows) {
  for (auto& row : rows) BackendClient::rest().upsert(table, std::move(row), kCloudRowKey).wait();
}

void upsertInChunks(const char* table, Rows& rows) {
  for (std::size_t start = 0; start < rows.size(); start += kUpsertChunkRows) {
    const auto end = std::min(rows.size(), start + kUpsertChunkRows);
    nlohmann::json chunk = nlohmann::json::array();
    for (auto i = start; i < end; ++i) chunk.push_back(std::move(rows[i]));
    BackendClient::rest().upsert(table, std::move(chunk), kCloudRowKey).wait();
  }
}

}  // namespace

Task<SyncPushResult> SyncService::pushToCloud(const std::string& userId) {
  return syncExecutor().run([userId] {
    auto local = readLocalRows(userId);
    const SyncPushResult sent{.localAccounts = static_cast<int>(local.accounts.size()),
                              .localHoldings = static_cast<int>(local.holdings.size()),
                              .localTransactions = static_cast<int>(local.transactions.size())};
    upsertEach(kCloudAccounts, local.accounts);
    upsertInChunks(kCloudHoldings, local.holdings);
    upsertInChunks(kCloudAccountSnapshots, local.accountSnapshots);
    upsertInChunks(kCloudHoldingSnapshots, local.holdingSnapshots);
    upsertInChunks(kCloudTransactions, local.transactions);
    return sent;
  });
}

}  // namespace vandrelle
