#pragma once

#include <optional>
#include <string>

#include "platform/clock/clock.h"

namespace vandrelle {

// What a full-state exchange does with the two sides.
enum class SyncMove { nothing, pull, push };

// The inputs of the choice: the agreed state this device stored for the
// user (`base` empty and `lastStamp` none before the first agreement, a
// stamp that did not parse also none), the local content hash, and the
// remote row's hash and `updated_at` (the epoch when missing or unreadable).
struct SyncExchangeSides {
  std::string base;
  std::optional<LocalDateTime> lastStamp;
  std::string localHash;
  std::string remoteHash;
  LocalDateTime remoteUpdatedAt;
};

// With L := base set and the local hash differing from it, R := base set and
// the remote hash differing from it, the first that applies:
//   equal hashes                    -> nothing
//   R and not L                     -> pull
//   L and not R                     -> push
//   both or neither                 -> pull when no stamp is stored or the
//                                      remote row is later (as instants)
//                                      than it, else push
// Threads: any; pure.
SyncMove decideSyncMove(const SyncExchangeSides& sides);

}  // namespace vandrelle
