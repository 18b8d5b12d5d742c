#include "app/services/cloud/sync_service.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "app/services/cloud/sync_change_announcement.h"
#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/cloud/sync_row_marks.h"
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

// A record's id: a member function of the domain records, a field of the
// snapshot tables' rows.
template <class Record>
const std::string& idOf(const Record& record) {
  if constexpr (requires { record.id(); }) return record.id();
  else return record.id;
}

// A row to send: where its record is, and its remote form's mark.
struct RowToSend {
  std::size_t index;
  std::uint64_t mark;
};

// The marks are written now and then while a table of many requests goes,
// so that a run cut short sends again only what was not acknowledged.
constexpr std::size_t kRequestsBetweenKeptMarks = 50;

// The rows whose remote form differs from what the backend last
// acknowledged. Every row is built here, so that a number JSON cannot carry
// fails the push before any request; the text of a changed row is written
// again just before its request, so that a first push of a million rows
// never holds them all as text beside their records.
template <class Record, class Builder>
std::vector<RowToSend> changedRows(const std::vector<Record>& records, const std::string& userId,
                                   const std::unordered_map<std::string, std::uint64_t>& marks, Builder build) {
  std::vector<RowToSend> changed;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto mark = syncRowMarkOf(writeJsonText(build(records[i], userId)));
    const auto known = marks.find(idOf(records[i]));
    if (known == marks.end() || known->second != mark) changed.push_back({i, mark});
  }
  return changed;
}

// The rows acknowledged before, not deleted since, that the store no
// longer holds: each becomes a deleted row to announce.
template <class Record>
void noteDeletedRows(const char* table, const std::vector<Record>& records, SyncRowMarks& marks) {
  auto& known = marks.rows[table];
  std::unordered_set<std::string> held;
  held.reserve(records.size());
  for (const auto& record : records) held.insert(idOf(record));
  for (auto& [id, mark] : known) {
    if (mark == kDeletedRowMark || held.contains(id)) continue;
    mark = kDeletedRowMark;
    marks.unannounced.push_back(SyncRowChange{table, id, true});
  }
}

// The changed rows of one table, in requests of one row alone when
// `rowsPerBody` is 1, else of up to that many; each request's rows are
// marked once acknowledged.
template <class Record, class Builder>
void sendRows(const char* table, const std::vector<Record>& records, const std::vector<RowToSend>& rows,
              std::size_t rowsPerBody, const std::string& userId, SyncRowMarks& marks, Builder build) {
  auto& known = marks.rows[table];
  for (std::size_t start = 0, requests = 0; start < rows.size(); start += rowsPerBody) {
    const auto end = std::min(rows.size(), start + rowsPerBody);
    std::string body;
    if (rowsPerBody == 1) {
      body = writeJsonText(build(records[rows[start].index], userId));
    } else {
      body = "[";
      for (auto i = start; i < end; ++i) {
        if (i > start) body += ',';
        appendJsonText(build(records[rows[i].index], userId), body);
      }
      body += ']';
    }
    BackendClient::rest().upsertText(table, std::move(body), kCloudRowKey).wait();
    for (auto i = start; i < end; ++i) {
      const auto& id = idOf(records[rows[i].index]);
      if (!markableRowId(id)) continue;
      known[id] = rows[i].mark;
      marks.unannounced.push_back(SyncRowChange{table, id, false});
    }
    if (++requests % kRequestsBetweenKeptMarks == 0) keepSyncRowMarks(userId, marks);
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

// The changed rows of every table, found (and so built) before the first
// request.
struct ChangedRows {
  std::vector<RowToSend> accounts;
  std::vector<RowToSend> holdings;
  std::vector<RowToSend> accountSnapshots;
  std::vector<RowToSend> holdingSnapshots;
  std::vector<RowToSend> transactions;
};

template <class Record, class Builder>
std::vector<RowToSend> changesOf(const char* table, const std::vector<Record>& records, const std::string& userId,
                                 SyncRowMarks& marks, Builder build) {
  auto changed = changedRows(records, userId, marks.rows[table], build);
  noteDeletedRows(table, records, marks);
  return changed;
}

ChangedRows changedRowsOf(const LocalRows& local, const std::string& userId, SyncRowMarks& marks) {
  return ChangedRows{
      .accounts = changesOf(kCloudAccounts, local.accounts, userId, marks, SyncService::accountToCloudRow),
      .holdings = changesOf(kCloudHoldings, local.holdings, userId, marks, SyncService::holdingToCloudRow),
      .accountSnapshots = changesOf(kCloudAccountSnapshots, local.accountSnapshots, userId, marks,
                                    SyncService::accountSnapshotToCloudRow),
      .holdingSnapshots = changesOf(kCloudHoldingSnapshots, local.holdingSnapshots, userId, marks,
                                    SyncService::holdingSnapshotToCloudRow),
      .transactions = changesOf(kCloudTransactions, *local.transactions, userId, marks,
                                SyncService::transactionToCloudRow)};
}

void sendAll(const LocalRows& local, const ChangedRows& changed, const std::string& userId, SyncRowMarks& marks) {
  sendRows(kCloudAccounts, local.accounts, changed.accounts, 1, userId, marks, SyncService::accountToCloudRow);
  sendRows(kCloudHoldings, local.holdings, changed.holdings, kUpsertChunkRows, userId, marks,
           SyncService::holdingToCloudRow);
  sendRows(kCloudAccountSnapshots, local.accountSnapshots, changed.accountSnapshots, kUpsertChunkRows, userId, marks,
           SyncService::accountSnapshotToCloudRow);
  sendRows(kCloudHoldingSnapshots, local.holdingSnapshots, changed.holdingSnapshots, kUpsertChunkRows, userId, marks,
           SyncService::holdingSnapshotToCloudRow);
  sendRows(kCloudTransactions, *local.transactions, changed.transactions, kUpsertChunkRows, userId, marks,
           SyncService::transactionToCloudRow);
}

// The marks are kept whatever happens, so that what the backend
// acknowledged is not sent again and what it did not is.
void sendChanges(const std::string& userId, const LocalRows& local, SyncRowMarks& marks) {
  try {
    const auto changed = changedRowsOf(local, userId, marks);
    sendAll(local, changed, userId, marks);
    announceRowChanges(userId, marks);
  } catch (...) {
    keepSyncRowMarks(userId, marks);
    throw;
  }
  keepSyncRowMarks(userId, marks);
}

}  // namespace

Task<SyncPushResult> SyncService::pushToCloud(const std::string& userId) {
  return syncExecutor().run([userId] {
    const auto local = readLocalRows();
    auto marks = readSyncRowMarks(userId);
    sendChanges(userId, local, marks);
    return SyncPushResult{.localAccounts = static_cast<int>(local.accounts.size()),
                          .localHoldings = static_cast<int>(local.holdings.size()),
                          .localTransactions = static_cast<int>(local.transactions->size())};
  });
}

}  // namespace vandrelle
