#include "app/services/cloud/sync_service.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "app/services/cloud/sync_change_announcement.h"
#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/cloud/sync_row_marks.h"
#include "app/services/cloud/sync_table_fingerprints.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/transaction_query.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/json_writer.h"
#include "platform/sql/sql_row_fingerprint.h"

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
const std::string& pushedRecordIdOf(const Record& record) {
  if constexpr (requires { record.id(); }) return record.id();
  else return record.id;
}

// A row to send: where its record is, and its remote form's mark.
struct RowToSend {
  std::size_t index;
  std::uint64_t mark;
};

// The marks are written now and then while a table of many requests goes,
// so that a run cut short sends again only what was not acknowledged: at
// most this many requests' rows (a million rows' marks are 60 MB of text).
constexpr std::size_t kRequestsBetweenKeptMarks = 400;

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
    const auto known = marks.find(pushedRecordIdOf(records[i]));
    if (known == marks.end() || known->second != mark) changed.push_back({i, mark});
  }
  return changed;
}

// The rows acknowledged before, not deleted since, that the store no
// longer holds, among the buckets read: each becomes a deleted row to
// announce.
template <class Record>
void noteDeletedRows(const char* table, const std::vector<Record>& records, const std::vector<bool>& bucketsRead,
                     SyncRowMarks& marks) {
  auto& known = marks.rows[table];
  if (known.empty()) return;
  std::unordered_set<std::string> held;
  held.reserve(records.size());
  for (const auto& record : records) held.insert(pushedRecordIdOf(record));
  for (auto& [id, mark] : known) {
    if (mark == kDeletedRowMark || held.contains(id) || !bucketsRead[rowBucketOf(id, kSyncRowBuckets)]) continue;
    mark = kDeletedRowMark;
    noteUnannounced(marks, SyncRowChange{table, id, true});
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
      const auto& id = pushedRecordIdOf(records[rows[i].index]);
      if (!markableRowId(id)) continue;
      known[id] = rows[i].mark;
      noteUnannounced(marks, SyncRowChange{table, id, false});
    }
    if (++requests % kRequestsBetweenKeptMarks == 0) keepSyncRowMarks(userId, marks);
  }
}

// What a push reads of each table: nothing when its fingerprints are those
// of the last complete push, else the rows of the buckets that changed
// (of the small tables, every row).
struct TableScope {
  std::string fingerprints;
  std::vector<unsigned> changed;
  std::vector<bool> read = std::vector<bool>(kSyncRowBuckets, false);

  bool any() const { return !changed.empty(); }
  bool whole() const { return changed.size() == kSyncRowBuckets; }
};

TableScope scopeOf(const StoredSyncTables& stored, const SyncRowMarks& marks, const char* table, bool wholeTable) {
  TableScope scope{.fingerprints = stored.fingerprints.at(table), .changed = {}};
  const auto before = marks.fingerprints.find(table);
  scope.changed = changedBuckets(scope.fingerprints, before == marks.fingerprints.end() ? "" : before->second);
  if (wholeTable && scope.any()) {
    scope.changed.clear();
    for (unsigned bucket = 0; bucket < kSyncRowBuckets; ++bucket) scope.changed.push_back(bucket);
  }
  for (const auto bucket : scope.changed) scope.read[bucket] = true;
  return scope;
}

// Every row of a local table in store order, read through the store's
// handle; none when it is not to be read.
template <class Table>
auto storedRows(const Table& table, const TableScope& scope) {
  using Rows = decltype(table.select(std::declval<SqlSession&>()));
  if (!scope.any()) return Rows{};
  return DatabaseService::database().run([&table](SqlSession& session) { return table.select(session); }).wait();
}

// The transactions of the buckets read, newest first.
std::shared_ptr<const std::vector<Transaction>> storedTransactions(const TableScope& scope) {
  BoundStatement statement = selectTransactions({});
  if (!scope.whole()) {
    std::string buckets;
    for (const auto bucket : scope.changed) buckets += (buckets.empty() ? "" : ",") + std::to_string(bucket);
    statement.sql = "SELECT * FROM transactions WHERE row_bucket(id, " + std::to_string(kSyncRowBuckets) +
                    ") IN (" + buckets + ") ORDER BY date DESC, rowid DESC";
  }
  if (!scope.any()) return std::make_shared<const std::vector<Transaction>>();
  return ledgerJobs()
      .run([statement = std::move(statement)](SqlSession& session) {
        installRowFingerprints(session);
        return std::make_shared<const std::vector<Transaction>>(readTransactions(session, statement));
      })
      .wait();
}

struct PushScopes {
  TableScope accounts;
  TableScope holdings;
  TableScope accountSnapshots;
  TableScope holdingSnapshots;
  TableScope transactions;
};

PushScopes scopesOf(const StoredSyncTables& stored, const SyncRowMarks& marks) {
  return PushScopes{.accounts = scopeOf(stored, marks, kCloudAccounts, true),
                    .holdings = scopeOf(stored, marks, kCloudHoldings, true),
                    .accountSnapshots = scopeOf(stored, marks, kCloudAccountSnapshots, true),
                    .holdingSnapshots = scopeOf(stored, marks, kCloudHoldingSnapshots, true),
                    .transactions = scopeOf(stored, marks, kCloudTransactions, false)};
}

LocalRows readLocalRows(const PushScopes& scopes) {
  const auto& database = DatabaseService::database();
  return LocalRows{.accounts = scopes.accounts.any() ? DatabaseService::getAccounts().wait() : std::vector<Account>{},
                   .holdings = scopes.holdings.any() ? DatabaseService::getInvestmentHoldings().wait()
                                                      : std::vector<InvestmentHolding>{},
                   .accountSnapshots = storedRows(database.accountSnapshots(), scopes.accountSnapshots),
                   .holdingSnapshots = storedRows(database.holdingSnapshots(), scopes.holdingSnapshots),
                   .transactions = storedTransactions(scopes.transactions)};
}

// The changed rows of every table read, found (and so built) before the
// first request.
struct ChangedRows {
  std::vector<RowToSend> accounts;
  std::vector<RowToSend> holdings;
  std::vector<RowToSend> accountSnapshots;
  std::vector<RowToSend> holdingSnapshots;
  std::vector<RowToSend> transactions;
};

template <class Record, class Builder>
std::vector<RowToSend> changesOf(const char* table, const std::vector<Record>& records, const TableScope& scope,
                                 const std::string& userId, SyncRowMarks& marks, Builder build) {
  if (!scope.any()) return {};
  auto changed = changedRows(records, userId, marks.rows[table], build);
  noteDeletedRows(table, records, scope.read, marks);
  return changed;
}

ChangedRows changedRowsOf(const LocalRows& local, const PushScopes& scopes, const std::string& userId,
                          SyncRowMarks& marks) {
  return ChangedRows{
      .accounts = changesOf(kCloudAccounts, local.accounts, scopes.accounts, userId, marks,
                            SyncService::accountToCloudRow),
      .holdings = changesOf(kCloudHoldings, local.holdings, scopes.holdings, userId, marks,
                            SyncService::holdingToCloudRow),
      .accountSnapshots = changesOf(kCloudAccountSnapshots, local.accountSnapshots, scopes.accountSnapshots, userId,
                                    marks, SyncService::accountSnapshotToCloudRow),
      .holdingSnapshots = changesOf(kCloudHoldingSnapshots, local.holdingSnapshots, scopes.holdingSnapshots, userId,
                                    marks, SyncService::holdingSnapshotToCloudRow),
      .transactions = changesOf(kCloudTransactions, *local.transactions, scopes.transactions, userId, marks,
                                SyncService::transactionToCloudRow)};
}

// Each table, once all its changed rows are acknowledged, keeps the
// fingerprints it was read at: a write since then differs from them.
template <class Record, class Builder>
void sendTable(const char* table, const std::vector<Record>& records, const std::vector<RowToSend>& rows,
               std::size_t rowsPerBody, const TableScope& scope, const std::string& userId, SyncRowMarks& marks,
               Builder build) {
  sendRows(table, records, rows, rowsPerBody, userId, marks, build);
  marks.fingerprints[table] = scope.fingerprints;
}

void sendAll(const LocalRows& local, const ChangedRows& changed, const PushScopes& scopes, const std::string& userId,
             SyncRowMarks& marks) {
  sendTable(kCloudAccounts, local.accounts, changed.accounts, 1, scopes.accounts, userId, marks,
            SyncService::accountToCloudRow);
  sendTable(kCloudHoldings, local.holdings, changed.holdings, kUpsertChunkRows, scopes.holdings, userId, marks,
            SyncService::holdingToCloudRow);
  sendTable(kCloudAccountSnapshots, local.accountSnapshots, changed.accountSnapshots, kUpsertChunkRows,
            scopes.accountSnapshots, userId, marks, SyncService::accountSnapshotToCloudRow);
  sendTable(kCloudHoldingSnapshots, local.holdingSnapshots, changed.holdingSnapshots, kUpsertChunkRows,
            scopes.holdingSnapshots, userId, marks, SyncService::holdingSnapshotToCloudRow);
  sendTable(kCloudTransactions, *local.transactions, changed.transactions, kUpsertChunkRows, scopes.transactions,
            userId, marks, SyncService::transactionToCloudRow);
}

// The marks are kept whatever happens, so that what the backend
// acknowledged is not sent again and what it did not is.
void sendChanges(const std::string& userId, const StoredSyncTables& stored, SyncRowMarks& marks) {
  try {
    const auto scopes = scopesOf(stored, marks);
    const auto local = readLocalRows(scopes);
    const auto changed = changedRowsOf(local, scopes, userId, marks);
    sendAll(local, changed, scopes, userId, marks);
    announceRowChanges(userId, marks);
  } catch (...) {
    keepSyncRowMarks(userId, marks);
    throw;
  }
  keepSyncRowMarks(userId, marks);
}

bool unchangedSincePushed(const StoredSyncTables& stored, const SyncRowMarks& marks) {
  for (const auto& [table, fingerprints] : stored.fingerprints) {
    const auto pushed = marks.fingerprints.find(table);
    if (pushed == marks.fingerprints.end() || pushed->second != fingerprints) return false;
  }
  return true;
}

}  // namespace

Task<SyncPushResult> SyncService::pushToCloud(const std::string& userId) {
  return syncExecutor().run([userId] {
    const auto stored = storedSyncTables();
    // A store unchanged since the last complete push, with nothing left to
    // announce, needs neither the rows' marks nor a request.
    const auto head = readSyncRowMarks(userId, false);
    if (!head.unannounced.empty() || head.restartPending || !unchangedSincePushed(stored, head)) {
      auto marks = readSyncRowMarks(userId);
      sendChanges(userId, stored, marks);
    }
    return SyncPushResult{.localAccounts = stored.rows.at(kCloudAccounts),
                          .localHoldings = stored.rows.at(kCloudHoldings),
                          .localTransactions = stored.rows.at(kCloudTransactions)};
  });
}

}  // namespace vandrelle
