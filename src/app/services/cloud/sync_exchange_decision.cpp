#include "app/services/cloud/sync_exchange_decision.h"

namespace vandrelle {
namespace {

bool remoteIsLater(const SyncExchangeSides& sides) {
  return !sides.lastStamp || Clock::toInstant(sides.remoteUpdatedAt) > Clock::toInstant(*sides.lastStamp);
}

}  // namespace

SyncMove decideSyncMove(const SyncExchangeSides& sides) {
  if (sides.remoteHash == sides.localHash) return SyncMove::nothing;
  const bool agreed = !sides.base.empty();
  const bool localChanged = agreed && sides.localHash != sides.base;
  const bool remoteChanged = agreed && sides.remoteHash != sides.base;
  if (remoteChanged && !localChanged) return SyncMove::pull;
  if (localChanged && !remoteChanged) return SyncMove::push;
  return remoteIsLater(sides) ? SyncMove::pull : SyncMove::push;
}

}  // namespace vandrelle
