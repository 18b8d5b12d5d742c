#include "app/services/cloud/sync_service.h"

#include <functional>
#include <map>
#include <set>

#include "app/services/cloud/sync_agreement.h"
#include "app/services/cloud/sync_ancestor.h"
#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/cloud/sync_paged_read.h"
#include "app/services/cloud/sync_pull_plan.h"
#include "app/services/cloud/sync_pulled_transactions.h"
#include "app/services/cloud/sync_row_marks.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/full_state_lists.h"
#include "platform/backend/json_writer.h"

namespace vandrelle {
namespace {

using IdSet = std::set<std::string>;

// The ids of the rows deleted here or agreed deleted: those the document
// last agreed for the user holds (a remote row among them that the store
// lacks was deleted here since), and those an earlier agreement held and a
// later one lacked (sync_ancestor.h). The remote tables never lose a row, so
// the pull never brings one of these back, which the next exchange would
// carry to every other device.
struct KnownDeletedIds {
  IdSet accounts;
  IdSet holdings;
  IdSet accountSnapshots;
  IdSet holdingSnapshots;
  IdSet transactions;
};

// A pull of the rows the journal names needs no agreed document: the rows
// deleted here since are marked, and reading a document of a hundred
// megabytes for a few rows cost more than the rows.
KnownDeletedIds knownDeletedIdsOf(const std::string& userId, const SyncPullPlan& plan) {
  auto ids = plan.reads == SyncPullPlan::Reads::announced
                 ? readSyncDeletedRowIds(userId)
                 : agreedOrDeletedRowIds(userId, readSyncAgreement(userId).baseHash);
  const std::map<std::string_view, const char*> listOfTable{
      {kCloudAccounts, full_state_lists::kAccounts},
      {kCloudHoldings, full_state_lists::kInvestmentHoldings},
      {kCloudAccountSnapshots, full_state_lists::kAccountSnapshots},
      {kCloudHoldingSnapshots, full_state_lists::kHoldingSnapshots},
      {kCloudTransactions, full_state_lists::kTransactions}};
  for (const auto& deleted : plan.deletedInJournal)
    if (const auto list = listOfTable.find(deleted.table); list != listOfTable.end())
      ids[list->second].insert(deleted.id);
  namespace lists = full_state_lists;
  return KnownDeletedIds{.accounts = std::move(ids[lists::kAccounts]),
                         .holdings = std::move(ids[lists::kInvestmentHoldings]),
                         .accountSnapshots = std::move(ids[lists::kAccountSnapshots]),
                         .holdingSnapshots = std::move(ids[lists::kHoldingSnapshots]),
                         .transactions = std::move(ids[lists::kTransactions])};
}

template <class Record>
IdSet idsOf(const std::vector<Record>& records) {
  IdSet ids;
  for (const auto& record : records) ids.insert(record.id());
  return ids;
}

// The ids of one local table ("SELECT id FROM <table>"), read through the
// store's handle.
IdSet storedIds(std::string sql) {
  return DatabaseService::database()
      .run([sql = std::move(sql)](SqlSession& session) {
        IdSet ids;
        for (const auto& row : session.query(sql)) ids.insert(row.text("id"));
        return ids;
      })
      .wait();
}

// The ids not to add: those stored, and those deleted here since the
// agreed state.
IdSet storedOrDeleted(std::string sql, const IdSet& deletedHere) {
  auto ids = storedIds(std::move(sql));
  ids.insert(deletedHere.begin(), deletedHere.end());
  return ids;
}

// Every remote row of the five tables (or those the journal names), mapped
// to local records before the first local write, so that a row of the wrong
// type leaves the store as it was.
struct RemoteLedger {
  std::vector<Account> accounts;
  std::vector<InvestmentHolding> holdings;
  std::vector<AccountSnapshotsCompanion> accountSnapshots;
  std::vector<HoldingSnapshotsCompanion> holdingSnapshots;
  RemoteTransactions transactions;
};

// Every remote row of a table, or only the rows of `named` (the announced
// ones), each handed to `onRow` as a JSON object.
void forEachRemoteRow(const char* table, const std::string& userId, const SyncPullPlan& plan,
                      const std::function<void(const nlohmann::json& row)>& onRow) {
  if (plan.reads == SyncPullPlan::Reads::everyRow) {
    forEachCloudRowPage(table, userId, [&](nlohmann::json& page) {
      for (const auto& row : page) onRow(row);
    });
    return;
  }
  for (const auto& change : plan.changes)
    if (change.table == table && !change.deleted)
      if (const auto row = readCloudRow(table, userId, change.id)) onRow(*row);
}

template <class Record, class Reader>
std::vector<Record> readTable(const char* table, const std::string& userId, const SyncPullPlan& plan, Reader read) {
  std::vector<Record> records;
  forEachRemoteRow(table, userId, plan, [&](const nlohmann::json& row) { records.push_back(read(row)); });
  return records;
}

RemoteLedger readRemoteLedger(const std::string& userId, const SyncPullPlan& plan, const TransactionsToKeep& keep) {
  RemoteLedger remote{
      .accounts = readTable<Account>(kCloudAccounts, userId, plan, SyncService::accountFromCloudRow),
      .holdings = readTable<InvestmentHolding>(kCloudHoldings, userId, plan, SyncService::holdingFromCloudRow),
      .accountSnapshots = readTable<AccountSnapshotsCompanion>(
          kCloudAccountSnapshots, userId, plan, SyncService::accountSnapshotCompanionFromCloudRow),
      .holdingSnapshots = readTable<HoldingSnapshotsCompanion>(
          kCloudHoldingSnapshots, userId, plan, SyncService::holdingSnapshotCompanionFromCloudRow),
      .transactions = {}};
  forEachRemoteRow(kCloudTransactions, userId, plan,
                   [&](const nlohmann::json& row) { keep.take(SyncService::transactionFromCloudRow(row), remote.transactions); });
  return remote;
}

// The rows added to the store are marked as the backend holds them, so that
// the push does not send them back.
template <class Record, class Builder>
void markAdded(const char* table, const Record& record, const std::string& userId, SyncRowMarks& marks,
               Builder build) {
  if (markableRowId(record.id())) marks.rows[table][record.id()] = syncRowMarkOf(writeJsonText(build(record, userId)));
}

bool isBlank(const Value<std::string>& text) { return text.optional().value_or("").empty(); }

// The ids not to add: `deleted`, and every row marked (sync_row_marks.h),
// since a marked row that the store lacks was deleted here.
IdSet withMarked(IdSet deleted, const SyncRowMarks& marks, const char* table) {
  if (const auto found = marks.rows.find(table); found != marks.rows.end())
    for (const auto& [id, mark] : found->second) deleted.insert(id);
  return deleted;
}

// Gives the ids of the local accounts and of those added.
IdSet addAccounts(const std::vector<Account>& remote, const IdSet& deletedHere, const std::string& userId,
                  SyncRowMarks& marks) {
  auto ids = idsOf(DatabaseService::getAccounts().wait());
  for (const auto& account : remote) {
    if (account.id().empty() || ids.contains(account.id()) || deletedHere.contains(account.id())) continue;
    DatabaseService::insertAccount(account).wait();
    ids.insert(account.id());
    markAdded(kCloudAccounts, account, userId, marks, SyncService::accountToCloudRow);
  }
  return ids;
}

void addHoldings(const std::vector<InvestmentHolding>& remote, const IdSet& accountIds, const IdSet& deletedHere,
                 const std::string& userId, SyncRowMarks& marks) {
  auto ids = idsOf(DatabaseService::getInvestmentHoldings().wait());
  for (const auto& holding : remote) {
    if (holding.id().empty() || holding.accountId().empty() || !accountIds.contains(holding.accountId())) continue;
    if (ids.contains(holding.id()) || deletedHere.contains(holding.id())) continue;
    DatabaseService::insertInvestmentHolding(holding).wait();
    ids.insert(holding.id());
    markAdded(kCloudHoldings, holding, userId, marks, SyncService::holdingToCloudRow);
  }
}

// The new rows with an id, an owner and a month, grouped by owner in the
// order of each owner's first new row.
template <class Companion, class OwnerOf>
std::vector<std::vector<Companion>> newSnapshotsByOwner(std::vector<Companion> remote, IdSet ids, OwnerOf ownerOf) {
  std::vector<std::vector<Companion>> groups;
  std::map<std::string, std::size_t> groupOf;
  for (auto& snapshot : remote) {
    const auto& owner = ownerOf(snapshot);
    if (isBlank(snapshot.id) || isBlank(owner) || isBlank(snapshot.month)) continue;
    if (!ids.insert(snapshot.id.value()).second) continue;
    const auto [entry, added] = groupOf.try_emplace(owner.value(), groups.size());
    if (added) groups.emplace_back();
    groups[entry->second].push_back(std::move(snapshot));
  }
  return groups;
}

// A pulled snapshot holds every column.
DriftAccountSnapshot snapshotRowOf(const AccountSnapshotsCompanion& row) {
  return DriftAccountSnapshot{.id = row.id.value(),
                              .accountId = row.accountId.value(),
                              .month = row.month.value(),
                              .balance = row.balance.optional().value_or(0),
                              .currency = row.currency.optional().value_or(""),
                              .source = row.source.optional().value_or("")};
}

DriftHoldingSnapshot snapshotRowOf(const HoldingSnapshotsCompanion& row) {
  return DriftHoldingSnapshot{.id = row.id.value(),
                              .holdingId = row.holdingId.value(),
                              .month = row.month.value(),
                              .units = row.units.optional().value_or(0),
                              .pricePerUnit = row.pricePerUnit.optional().value_or(0),
                              .currency = row.currency.optional().value_or(""),
                              .source = row.source.optional().value_or("")};
}

template <class Companion, class Builder>
void markAddedSnapshots(const char* table, const std::vector<Companion>& rows, const std::string& userId,
                        SyncRowMarks& marks, Builder build) {
  for (const auto& row : rows) {
    const auto stored = snapshotRowOf(row);
    if (markableRowId(stored.id)) marks.rows[table][stored.id] = syncRowMarkOf(writeJsonText(build(stored, userId)));
  }
}

// One write per account.
void addAccountSnapshots(std::vector<AccountSnapshotsCompanion> remote, const IdSet& deletedHere,
                         const std::string& userId, SyncRowMarks& marks) {
  auto groups = newSnapshotsByOwner(std::move(remote), storedOrDeleted("SELECT id FROM account_snapshots", deletedHere),
                                    [](const AccountSnapshotsCompanion& row) -> const auto& { return row.accountId; });
  for (auto& rows : groups) {
    DatabaseService::insertAccountSnapshots(rows).wait();
    markAddedSnapshots(kCloudAccountSnapshots, rows, userId, marks, SyncService::accountSnapshotToCloudRow);
  }
}

// One write per holding.
void addHoldingSnapshots(std::vector<HoldingSnapshotsCompanion> remote, const IdSet& deletedHere,
                         const std::string& userId, SyncRowMarks& marks) {
  auto groups = newSnapshotsByOwner(std::move(remote), storedOrDeleted("SELECT id FROM holding_snapshots", deletedHere),
                                    [](const HoldingSnapshotsCompanion& row) -> const auto& { return row.holdingId; });
  for (auto& rows : groups) {
    DatabaseService::insertHoldingSnapshots(rows).wait();
    markAddedSnapshots(kCloudHoldingSnapshots, rows, userId, marks, SyncService::holdingSnapshotToCloudRow);
  }
}

// The transaction ids stored or deleted here: of the rows the journal
// names only, when only those are read.
IdSet knownTransactionIds(const SyncPullPlan& plan, const IdSet& deletedHere) {
  if (plan.reads != SyncPullPlan::Reads::announced) return storedOrDeleted("SELECT id FROM transactions", deletedHere);
  std::vector<std::string> named;
  for (const auto& change : plan.changes)
    if (change.table == kCloudTransactions && !change.deleted) named.push_back(change.id);
  auto known = storedTransactionIdsAmong(named);
  known.insert(deletedHere.begin(), deletedHere.end());
  return known;
}

// The remote rows as this device knows them, deleted ones left out: what a
// pull that reads nothing, or only the announced rows, reports.
SyncPullResult markedCounts(const SyncRowMarks& marks) {
  return SyncPullResult{.remoteAccounts = markedRowCount(marks, kCloudAccounts),
                        .remoteHoldings = markedRowCount(marks, kCloudHoldings),
                        .remoteTransactions = markedRowCount(marks, kCloudTransactions)};
}

void storePulledRows(RemoteLedger remote, const SyncPullPlan& plan, const KnownDeletedIds& agreed,
                     const std::string& userId, SyncRowMarks& marks) {
  const auto accountIds = addAccounts(remote.accounts, withMarked(agreed.accounts, marks, kCloudAccounts), userId, marks);
  addHoldings(remote.holdings, accountIds, withMarked(agreed.holdings, marks, kCloudHoldings), userId, marks);
  addAccountSnapshots(std::move(remote.accountSnapshots),
                      withMarked(agreed.accountSnapshots, marks, kCloudAccountSnapshots), userId, marks);
  addHoldingSnapshots(std::move(remote.holdingSnapshots),
                      withMarked(agreed.holdingSnapshots, marks, kCloudHoldingSnapshots), userId, marks);
  const auto& deletions = plan.reads == SyncPullPlan::Reads::everyRow ? plan.deletedInJournal : plan.changes;
  storePulledTransactions(std::move(remote.transactions), deletions, agreed.transactions, userId, marks);
}

}  // namespace

Task<SyncPullResult> SyncService::pullFromCloud(const std::string& userId) {
  return syncExecutor().run([userId] {
    // The rows' marks are read only once the pull has rows to take.
    auto head = readSyncRowMarks(userId, false);
    const auto plan = planSyncPull(userId, head);
    if (plan.reads == SyncPullPlan::Reads::nothing) return markedCounts(head);
    if (plan.reads == SyncPullPlan::Reads::announced && plan.changes.empty()) {
      notePullSeen(plan, head);
      keepSyncRowMarks(userId, head);
      return markedCounts(head);
    }
    auto marks = readSyncRowMarks(userId);
    marks.ownWrite = std::move(head.ownWrite);
    marks.ownWriteRows = std::move(head.ownWriteRows);
    marks.unannounced = std::move(head.unannounced);
    marks.restartPending = head.restartPending;
    marks.ownWriteRestarted = head.ownWriteRestarted;
    const auto agreed = knownDeletedIdsOf(userId, plan);
    const TransactionsToKeep keep(knownTransactionIds(plan, agreed.transactions),
                                  plan.keptTableByTable ? &marks.rows[kCloudTransactions] : nullptr, userId);
    auto remote = readRemoteLedger(userId, plan, keep);
    const SyncPullResult read{.remoteAccounts = static_cast<int>(remote.accounts.size()),
                              .remoteHoldings = static_cast<int>(remote.holdings.size()),
                              .remoteTransactions = remote.transactions.read};
    storePulledRows(std::move(remote), plan, agreed, userId, marks);
    notePullSeen(plan, marks);
    keepSyncRowMarks(userId, marks);
    return plan.reads == SyncPullPlan::Reads::everyRow ? read : markedCounts(marks);
  });
}

}  // namespace vandrelle
