#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vandrelle {

// No copy, no replacement: a full-state exchange keeps whole what it is
// about to replace while that side holds data the other never saw (it
// changed since the agreed state, or no state was ever agreed for the
// user). Before such a pull replaces a store that holds rows, the local
// document as exported is kept; before such a push replaces a remote copy,
// the remote document as fetched, byte for byte. They are the safety copies
// of the data actions (store_safety_copy.h): "backups/pre-sync-<stamp>.json"
// and "backups/pre-sync-cloud-<stamp>.json", the newest ten of each kind.
inline constexpr char kLocalSyncCopyKind[] = "pre-sync";
inline constexpr char kCloudSyncCopyKind[] = "pre-sync-cloud";

// Whether the side whose content hash is `hash` holds data the agreed state
// `baseHash` ("" before the first agreement) does not.
bool holdsUnagreedData(const std::string& hash, const std::string& baseHash);

// Writes the copy of `kind` and logs "SyncService: Kept a copy of the
// replaced data in <path>"; gives the path. Throws what the write throws, so
// the exchange ends before it replaces anything.
// Threads: background code only (blocks on the file system).
std::filesystem::path keepSyncSafetyCopy(const std::string& kind, std::string_view document);

// Removes every copy of both kinds (they hold the account's rows); the other
// safety copies stay. Throws naming a copy that cannot be removed.
// Threads: background code only.
void removeSyncSafetyCopies();

}  // namespace vandrelle
