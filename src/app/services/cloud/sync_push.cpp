#include "app/services/cloud/sync_service.h"

#include <algorithm>
#include <memory>

#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/transaction_query.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/json_writer.h"

namespace vandrelle {
namespace {

// Every local row of the five tables, read before the first request.
struct LocalRows {
  std::vector<Account> accounts;
  std::vector<InvestmentHolding> holdings;
  std::vector<DriftAccountSnapshot> accountSnapshots;
  std::vector<DriftHoldingSnapshot> holdingSnapshots;
  // Shared, since a task's value is copied when it is waited for: a
  // million records held twice were the push's peak.
  std::shared_ptr<const std::vector<Transaction>> transactions;
};

// Every row is built once before the first request, so that a value JSON
// cannot carry stops the push before anything is sent; the text of the
// rows is then written one request body at a time, so that a table of a
// million rows is never held as text beside its records.
template <class Record, class Builder>
void requireBuildable(const std::vector<Record>& records, const std::string& userId, Builder build) {
  for (const auto& record : records) (void)build(record, userId);
}

// One row alone per request when `rowsPerBody` is 1, else arrays of up to
// that many rows.
template <class Record, class Builder>
void upsertInBodies(const char* table, const std::vector<Record>& records, std::size_t rowsPerBody,
                    const std::string& userId, Builder build) {
  for (std::size_t start = 0; start < records.size(); start += rowsPerBody) {
    const auto end = std::min(records.size(), start + rowsPerBody);
    std::string body;
    if (rowsPerBody == 1) {
      body = writeJsonText(build(records[start], userId));
    } else {
      body = "[";
      for (auto i = start; i < end; ++i) {
        if (i > start) body += ',';
        appendJsonText(build(records[i], userId), body);
      }
      body += ']';
    }
    BackendClient::rest().upsertText(table, std::move(body), kCloudRowKey).wait();
  }
}

// Every row of a local table in store order, read through the store's handle.
template <class Table>
auto storedRows(const Table& table) {
  return DatabaseService::database().run([&table](SqlSession& session) { return table.select(session); }).wait();
}

std::shared_ptr<const std::vector<Transaction>> storedTransactions() {
  return ledgerJobs()
      .run([statement = selectTransactions({})](SqlSession& session) {
        return std::make_shared<const std::vector<Transaction>>(readTransactions(session, statement));
      })
      .wait();
}

LocalRows readLocalRows() {
  const auto& database = DatabaseService::database();
  return LocalRows{.accounts = DatabaseService::getAccounts().wait(),
                   .holdings = DatabaseService::getInvestmentHoldings().wait(),
                   .accountSnapshots = storedRows(database.accountSnapshots()),
                   .holdingSnapshots = storedRows(database.holdingSnapshots()),
                   .transactions = storedTransactions()};
}

void requireAllBuildable(const LocalRows& local, const std::string& userId) {
  requireBuildable(local.accounts, userId, SyncService::accountToCloudRow);
  requireBuildable(local.holdings, userId, SyncService::holdingToCloudRow);
  requireBuildable(local.accountSnapshots, userId, SyncService::accountSnapshotToCloudRow);
  requireBuildable(local.holdingSnapshots, userId, SyncService::holdingSnapshotToCloudRow);
  requireBuildable(*local.transactions, userId, SyncService::transactionToCloudRow);
}

}  // namespace

Task<SyncPushResult> SyncService::pushToCloud(const std::string& userId) {
  return syncExecutor().run([userId] {
    const auto local = readLocalRows();
    requireAllBuildable(local, userId);
    upsertInBodies(kCloudAccounts, local.accounts, 1, userId, SyncService::accountToCloudRow);
    upsertInBodies(kCloudHoldings, local.holdings, kUpsertChunkRows, userId, SyncService::holdingToCloudRow);
    upsertInBodies(kCloudAccountSnapshots, local.accountSnapshots, kUpsertChunkRows, userId,
                   SyncService::accountSnapshotToCloudRow);
    upsertInBodies(kCloudHoldingSnapshots, local.holdingSnapshots, kUpsertChunkRows, userId,
                   SyncService::holdingSnapshotToCloudRow);
    upsertInBodies(kCloudTransactions, *local.transactions, kUpsertChunkRows, userId,
                   SyncService::transactionToCloudRow);
    return SyncPushResult{.localAccounts = static_cast<int>(local.accounts.size()),
                          .localHoldings = static_cast<int>(local.holdings.size()),
                          .localTransactions = static_cast<int>(local.transactions->size())};
  });
}

}  // namespace vandrelle
