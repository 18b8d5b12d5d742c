#pragma once

namespace vandrelle {

// What a per-table pull read: the rows of the remote accounts, holdings and
// transactions, skipped rows included.
struct SyncPullResult {
  int remoteAccounts = 0;
  int remoteHoldings = 0;
  int remoteTransactions = 0;

  bool operator==(const SyncPullResult&) const = default;
};

// What a per-table push sent: the local accounts, holdings and transactions.
struct SyncPushResult {
  int localAccounts = 0;
  int localHoldings = 0;
  int localTransactions = 0;

  bool operator==(const SyncPushResult&) const = default;
};

}  // namespace vandrelle
