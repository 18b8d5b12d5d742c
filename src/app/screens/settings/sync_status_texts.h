#pragma once

#include <string>

#include "app/services/cloud/sync_status.h"

namespace vandrelle {

// The words of the cloud-sync block's status tile, from a status alone.
//
// Threads: any; pure.

// The first that applies: "Syncing now", "Sync paused", "Cloud schema
// missing", "Sync issue detected", "Sync waiting", "Merged changes from
// another device" (the last run merged), "Earlier data kept in a copy" (it
// replaced data it kept), "Last sync completed".
std::string syncStatusTitle(const SyncStatus& status);

// "Last: yyyy-MM-dd HH:mm · Local 4A/120T · Cloud 4A/120T" ("Never" without a
// sync), then the migration hint when the tables are missing, otherwise the
// failure text when there is one, otherwise where the last run kept the data
// it replaced.
std::string syncStatusSubtitle(const SyncStatus& status);

inline constexpr char kSyncCompletedText[] = "Sync completed successfully";

// What the snack bar of a manual sync says of a run that succeeded: "Sync
// completed successfully" only when it lost nothing; otherwise what it did
// and where the earlier data is kept.
std::string syncDoneMessage(const SyncStatus& status);

// "Earlier data kept in <folder of the copy>", or "" for a run that kept none.
std::string keptCopyText(const SyncStatus& status);

// A failure text as one line of at most kMaxFailureChars characters, so a
// long server answer never stretches a tile or a snack bar.
inline constexpr std::size_t kMaxFailureChars = 200;
std::string oneLineFailure(const std::string& text);

}  // namespace vandrelle
