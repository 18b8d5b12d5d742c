#include "app/services/cloud/sync_service.h"

#include <map>
#include <set>

#include "app/services/cloud/sync_agreement.h"
#include "app/services/cloud/sync_ancestor.h"
#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/cloud/sync_paged_read.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/full_state_lists.h"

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

KnownDeletedIds knownDeletedIdsOf(const std::string& userId) {
  auto ids = agreedOrDeletedRowIds(userId, readSyncAgreement(userId).baseHash);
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

// The remote transactions whose id the store lacks, and how many were read:
// of a million remote rows most are stored already, and only the others
// are held.
struct RemoteTransactions {
  std::vector<Transaction> unknown;
  int read = 0;
};

// Every remote row of the five tables, mapped to local records before the
// first local write, so that a row of the wrong type leaves the store as it
// was.
struct RemoteLedger {
  std::vector<Account> accounts;
  std::vector<InvestmentHolding> holdings;
  std::vector<AccountSnapshotsCompanion> accountSnapshots;
  std::vector<HoldingSnapshotsCompanion> holdingSnapshots;
  RemoteTransactions transactions;
};

template <class Record, class Reader>
std::vector<Record> readTable(const char* table, const std::string& userId, Reader read) {
  std::vector<Record> records;
  forEachCloudRowPage(table, userId, [&](nlohmann::json& page) {
    for (const auto& row : page) records.push_back(read(row));
  });
  return records;
}

RemoteTransactions readUnknownTransactions(const std::string& userId, const IdSet& known) {
  RemoteTransactions remote;
  forEachCloudRowPage(kCloudTransactions, userId, [&](nlohmann::json& page) {
    for (const auto& row : page) {
      auto transaction = SyncService::transactionFromCloudRow(row);
      ++remote.read;
      if (!known.contains(transaction.id())) remote.unknown.push_back(std::move(transaction));
    }
  });
  return remote;
}

RemoteLedger readRemoteLedger(const std::string& userId, const IdSet& knownTransactions) {
  return RemoteLedger{
      .accounts = readTable<Account>(kCloudAccounts, userId, SyncService::accountFromCloudRow),
      .holdings = readTable<InvestmentHolding>(kCloudHoldings, userId, SyncService::holdingFromCloudRow),
      .accountSnapshots = readTable<AccountSnapshotsCompanion>(
          kCloudAccountSnapshots, userId, SyncService::accountSnapshotCompanionFromCloudRow),
      .holdingSnapshots = readTable<HoldingSnapshotsCompanion>(
          kCloudHoldingSnapshots, userId, SyncService::holdingSnapshotCompanionFromCloudRow),
      .transactions = readUnknownTransactions(userId, knownTransactions)};
}

bool isBlank(const Value<std::string>& text) { return text.optional().value_or("").empty(); }

// Gives the ids of the local accounts and of those added.
IdSet addAccounts(const std::vector<Account>& remote, const IdSet& deletedHere) {
  auto ids = idsOf(DatabaseService::getAccounts().wait());
  for (const auto& account : remote) {
    if (account.id().empty() || ids.contains(account.id()) || deletedHere.contains(account.id())) continue;
    DatabaseService::insertAccount(account).wait();
    ids.insert(account.id());
  }
  return ids;
}

void addHoldings(const std::vector<InvestmentHolding>& remote, const IdSet& accountIds, const IdSet& deletedHere) {
  auto ids = idsOf(DatabaseService::getInvestmentHoldings().wait());
  for (const auto& holding : remote) {
    if (holding.id().empty() || holding.accountId().empty() || !accountIds.contains(holding.accountId())) continue;
    if (ids.contains(holding.id()) || deletedHere.contains(holding.id())) continue;
    DatabaseService::insertInvestmentHolding(holding).wait();
    ids.insert(holding.id());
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

// One write per account.
void addAccountSnapshots(std::vector<AccountSnapshotsCompanion> remote, const IdSet& deletedHere) {
  auto groups = newSnapshotsByOwner(std::move(remote), storedOrDeleted("SELECT id FROM account_snapshots", deletedHere),
                                    [](const AccountSnapshotsCompanion& row) -> const auto& { return row.accountId; });
  for (auto& rows : groups) DatabaseService::insertAccountSnapshots(std::move(rows)).wait();
}

// One write per holding.
void addHoldingSnapshots(std::vector<HoldingSnapshotsCompanion> remote, const IdSet& deletedHere) {
  auto groups = newSnapshotsByOwner(std::move(remote), storedOrDeleted("SELECT id FROM holding_snapshots", deletedHere),
                                    [](const HoldingSnapshotsCompanion& row) -> const auto& { return row.holdingId; });
  for (auto& rows : groups) DatabaseService::insertHoldingSnapshots(std::move(rows)).wait();
}

// The ids are read again: rows may have been stored since the read.
void addTransactions(std::vector<Transaction> remote, const IdSet& deletedHere) {
  const auto ids = storedOrDeleted("SELECT id FROM transactions", deletedHere);
  std::vector<Transaction> added;
  for (auto& transaction : remote)
    if (!ids.contains(transaction.id())) added.push_back(std::move(transaction));
  if (!added.empty()) DatabaseService::insertTransactions(std::move(added)).wait();
}

}  // namespace

Task<SyncPullResult> SyncService::pullFromCloud(const std::string& userId) {
  return syncExecutor().run([userId] {
    const auto agreed = knownDeletedIdsOf(userId);
    auto remote = readRemoteLedger(userId, storedOrDeleted("SELECT id FROM transactions", agreed.transactions));
    const SyncPullResult read{.remoteAccounts = static_cast<int>(remote.accounts.size()),
                              .remoteHoldings = static_cast<int>(remote.holdings.size()),
                              .remoteTransactions = remote.transactions.read};
    const auto accountIds = addAccounts(remote.accounts, agreed.accounts);
    addHoldings(remote.holdings, accountIds, agreed.holdings);
    addAccountSnapshots(std::move(remote.accountSnapshots), agreed.accountSnapshots);
    addHoldingSnapshots(std::move(remote.holdingSnapshots), agreed.holdingSnapshots);
    addTransactions(std::move(remote.transactions.unknown), agreed.transactions);
    return read;
  });
}

}  // namespace vandrelle
