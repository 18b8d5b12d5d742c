#pragma once

#include <string>

namespace vandrelle {

// What a full-state exchange does with the two sides.
enum class SyncMove { nothing, pull, push, merge };

// The inputs of the choice: the agreed hash this device stored for the user
// ("" before the first agreement), the local content hash, the remote row's
// hash, and whether the local store holds any row.
struct SyncExchangeSides {
  std::string base;
  std::string localHash;
  std::string remoteHash;
  bool localHoldsRows = false;
};

// With L := base set and the local hash differing from it, R := base set and
// the remote hash differing from it, the first that applies:
//   equal hashes                    -> nothing
//   R and not L                     -> pull
//   L and not R                     -> push
//   both L and R                    -> merge
//   neither (no agreement yet)      -> merge when the store holds rows, else
//                                      pull
// Replacing a side that changed since the agreement would lose its edits;
// the merge keeps both sides' (sync_document_merge.h).
// Threads: any; pure.
SyncMove decideSyncMove(const SyncExchangeSides& sides);

}  // namespace vandrelle
