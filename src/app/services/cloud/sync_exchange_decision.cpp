/*
 * Picks the sync move from the local and remote hashes and the base: nothing when they are equal,
 * pull or push when one side left the base, and merge when both did or, with no base, when local
 * holds rows.
 */
#include "app/services/cloud/sync_exchange_decision.h"

namespace vandrelle {

SyncMove decideSyncMove(const SyncExchangeSides& sides) {
  if (sides.remoteHash == sides.localHash) return SyncMove::nothing;
  if (sides.base.empty()) return sides.localHoldsRows ? SyncMove::merge : SyncMove::pull;
  const bool localChanged = sides.localHash != sides.base;
  const bool remoteChanged = sides.remoteHash != sides.base;
  if (remoteChanged && !localChanged) return SyncMove::pull;
  if (localChanged && !remoteChanged) return SyncMove::push;
  return SyncMove::merge;
}

}  // namespace vandrelle
