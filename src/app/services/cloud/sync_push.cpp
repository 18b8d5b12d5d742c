#include "app/services/cloud/sync_service.h"

#include <algorithm>

#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/ledger/database_service.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/json_writer.h"

namespace vandrelle {
namespace {

// The request bodies of one table's rows: JSON text of one row each, or of
// arrays of up to kUpsertChunkRows rows. Each row is written as text as soon
// as it is built, so that 100,000 rows are never held as JSON values at once.
struct TableBodies {
  std::vector<std::string> bodies;
  int rows = 0;
};

// The bodies of every local row of the five tables, all built before the
// first request, so that a value JSON cannot carry stops the push before
// anything is sent.
struct LocalBodies {
  TableBodies accounts;
  TableBodies holdings;
  TableBodies accountSnapshots;
  TableBodies holdingSnapshots;
  TableBodies transactions;
};

template <class Record, class Builder>
TableBodies bodiesOf(const std::vector<Record>& records, std::size_t rowsPerBody, const std::string& userId,
                     Builder build) {
  TableBodies table{.bodies = {}, .rows = static_cast<int>(records.size())};
  for (std::size_t start = 0; start < records.size(); start += rowsPerBody) {
    const auto end = std::min(records.size(), start + rowsPerBody);
    if (rowsPerBody == 1) {
      table.bodies.push_back(writeJsonText(build(records[start], userId)));
      continue;
    }
    std::string body = "[";
    for (auto i = start; i < end; ++i) {
      if (i > start) body += ',';
      appendJsonText(build(records[i], userId), body);
    }
    body += ']';
    table.bodies.push_back(std::move(body));
  }
  return table;
}

// Every row of a local table in store order, read through the store's handle.
template <class Table>
auto storedRows(const Table& table) {
  return DatabaseService::database().run([&table](SqlSession& session) { return table.select(session); }).wait();
}

LocalBodies readLocalBodies(const std::string& userId) {
  const auto& database = DatabaseService::database();
  return LocalBodies{
      .accounts = bodiesOf(DatabaseService::getAccounts().wait(), 1, userId, SyncService::accountToCloudRow),
      .holdings = bodiesOf(DatabaseService::getInvestmentHoldings().wait(), kUpsertChunkRows, userId,
                           SyncService::holdingToCloudRow),
      .accountSnapshots = bodiesOf(storedRows(database.accountSnapshots()), kUpsertChunkRows, userId,
                                   SyncService::accountSnapshotToCloudRow),
      .holdingSnapshots = bodiesOf(storedRows(database.holdingSnapshots()), kUpsertChunkRows, userId,
                                   SyncService::holdingSnapshotToCloudRow),
      .transactions = bodiesOf(DatabaseService::getTransactions().wait(), kUpsertChunkRows, userId,
                               SyncService::transactionToCloudRow)};
}

void upsertAll(const char* table, TableBodies& rows) {
  for (auto& body : rows.bodies) BackendClient::rest().upsertText(table, std::move(body), kCloudRowKey).wait();
}

}  // namespace

Task<SyncPushResult> SyncService::pushToCloud(const std::string& userId) {
  return syncExecutor().run([userId] {
    auto local = readLocalBodies(userId);
    const SyncPushResult sent{.localAccounts = local.accounts.rows,
                              .localHoldings = local.holdings.rows,
                              .localTransactions = local.transactions.rows};
    upsertAll(kCloudAccounts, local.accounts);
    upsertAll(kCloudHoldings, local.holdings);
    upsertAll(kCloudAccountSnapshots, local.accountSnapshots);
    upsertAll(kCloudHoldingSnapshots, local.holdingSnapshots);
    upsertAll(kCloudTransactions, local.transactions);
    return sent;
  });
}

}  // namespace vandrelle
