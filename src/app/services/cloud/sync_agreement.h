#pragma once

#include <optional>
#include <string>

#include "platform/clock/clock.h"

namespace vandrelle {

// The state on which this installation and the backend last agreed for one
// user, kept in the preferences `sync_state_base_hash_<user id>` and
// `sync_state_last_stamp_<user id>` (ISO-8601 text).
struct SyncAgreement {
  std::string baseHash;                   // "" before the first agreement
  std::optional<LocalDateTime> lastStamp;  // none when absent or unparsable
};

// Threads: any.
SyncAgreement readSyncAgreement(const std::string& userId);

// Writes the base hash, then the stamp; a value already stored is not
// written again. Waits until the preference file holds them and throws what
// the write throws.
// Threads: background code only (blocks).
void storeSyncAgreement(const std::string& userId, const std::string& baseHash, LocalDateTime stamp);

}  // namespace vandrelle
