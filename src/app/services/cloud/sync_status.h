#pragma once

#include <optional>
#include <string>

#include "platform/clock/clock.h"

namespace vandrelle {

// The fields of a SyncStatus to change; an absent field keeps its value.
// `lastError` is removed only through `clearError`, which wins over a given
// `lastError`.
struct SyncStatusChange {
  std::optional<bool> isSyncing;
  std::optional<bool> isPaused;
  std::optional<bool> schemaReady;
  std::optional<LocalDateTime> lastSyncAt;
  std::optional<int> localAccounts;
  std::optional<int> localTransactions;
  std::optional<int> remoteAccounts;
  std::optional<int> remoteTransactions;
  std::optional<std::string> lastError;
  bool clearError = false;
  std::optional<bool> mergedChanges;
  std::optional<std::string> keptCopy;
  std::optional<bool> awaitsSecondFactor;
};

// What the cloud sync engine is doing and what its last run found, as one
// immutable value: the settings block shows it.
//
// Threads: a value; any thread.
struct SyncStatus {
  bool isSyncing = false;
  bool isPaused = false;
  bool schemaReady = true;
  // End of the last successful run.
  std::optional<LocalDateTime> lastSyncAt;
  // Accounts and transactions on each side of the last successful run.
  int localAccounts = 0;
  int localTransactions = 0;
  int remoteAccounts = 0;
  int remoteTransactions = 0;
  // Text of the last failure.
  std::optional<std::string> lastError;
  // Whether the last successful run merged another device's changes into
  // the store, and the safety copy it kept of data it replaced ("" when it
  // lost nothing), so that such a run is never told as a plain success.
  bool mergedChanges = false;
  std::string keptCopy;
  // Whether the backend refuses this session until its second factor is
  // verified (the account gained one on another device since it began).
  bool awaitsSecondFactor = false;

  //   status.copyWith({.isSyncing = false, .lastError = "..."})
  SyncStatus copyWith(const SyncStatusChange& change) const;

  bool operator==(const SyncStatus&) const = default;
};

}  // namespace vandrelle
