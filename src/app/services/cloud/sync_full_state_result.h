#pragma once

#include <string>

namespace vandrelle {

// What a full-state exchange counted: the accounts and transactions of the
// local and of the remote document once it was over; whether it merged the
// other device's changes into the store, and the safety copy it kept of
// what it replaced ("" when it replaced nothing unagreed).
struct SyncFullStateResult {
  int localAccounts = 0;
  int localTransactions = 0;
  int remoteAccounts = 0;
  int remoteTransactions = 0;
  bool mergedChanges = false;
  std::string keptCopy;

  bool operator==(const SyncFullStateResult&) const = default;
};

}  // namespace vandrelle
