/*
 * Builds the next status from the current one and a change, field by field: a field the change
 * holds replaces the current value, and one it leaves empty keeps the current value.
 */
#include "app/services/cloud/sync_status.h"

namespace vandrelle {

SyncStatus SyncStatus::copyWith(const SyncStatusChange& change) const {
  SyncStatus next = *this;
  next.isSyncing = change.isSyncing.value_or(isSyncing);
  next.isPaused = change.isPaused.value_or(isPaused);
  next.schemaReady = change.schemaReady.value_or(schemaReady);
  // `lastSyncAt` is itself optional, so it is copied only when the change holds one, and a change
  // can never set it back to none.
  if (change.lastSyncAt) next.lastSyncAt = change.lastSyncAt;
  next.localAccounts = change.localAccounts.value_or(localAccounts);
  next.localTransactions = change.localTransactions.value_or(localTransactions);
  next.remoteAccounts = change.remoteAccounts.value_or(remoteAccounts);
  next.remoteTransactions = change.remoteTransactions.value_or(remoteTransactions);
  next.mergedChanges = change.mergedChanges.value_or(mergedChanges);
  next.keptCopy = change.keptCopy.value_or(keptCopy);
  next.awaitsSecondFactor = change.awaitsSecondFactor.value_or(awaitsSecondFactor);
  if (change.clearError) {
    next.lastError.reset();
  } else if (change.lastError) {
    next.lastError = change.lastError;
  }
  return next;
}

}  // namespace vandrelle
