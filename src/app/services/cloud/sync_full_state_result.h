#pragma once

namespace vandrelle {

// What a full-state exchange counted: the accounts and transactions of the
// local and of the remote document once it was over.
struct SyncFullStateResult {
  int localAccounts = 0;
  int localTransactions = 0;
  int remoteAccounts = 0;
  int remoteTransactions = 0;

  bool operator==(const SyncFullStateResult&) const = default;
};

}  // namespace vandrelle
