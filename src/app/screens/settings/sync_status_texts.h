#pragma once

#include <string>

#include "app/services/cloud/sync_status.h"

namespace vandrelle {

// The words of the cloud-sync block's status tile, from a status alone.
//
// Threads: any; pure.

// The first that applies: "Syncing now", "Sync paused", "Cloud schema
// missing", "Sync issue detected", "Sync waiting", "Last sync completed".
std::string syncStatusTitle(const SyncStatus& status);

// "Last: yyyy-MM-dd HH:mm · Local 4A/120T · Cloud 4A/120T" ("Never" without a
// sync), then the migration hint when the tables are missing, otherwise the
// failure text when there is one.
std::string syncStatusSubtitle(const SyncStatus& status);

// A failure text as one line of at most kMaxFailureChars characters, so a
// long server answer never stretches a tile or a snack bar.
inline constexpr std::size_t kMaxFailureChars = 200;
std::string oneLineFailure(const std::string& text);

}  // namespace vandrelle
