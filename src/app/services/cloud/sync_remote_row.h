#pragma once

#include <optional>
#include <string>

#include "platform/clock/clock.h"

namespace vandrelle {

// The user's one row of the remote table `user_sync_state`, which holds the
// full-state document this user's devices last pushed.
inline constexpr char kSyncStateTable[] = "user_sync_state";

// What the choice of an exchange needs of the row, read without its payload:
// the row's `payload_hash` ("" when missing or not text) and `updated_at`
// (the epoch when missing or unreadable).
struct RemoteSyncRowHead {
  std::string payloadHash;
  LocalDateTime updatedAt;
};

// The user's row without its payload; none when there is no row.
// Throws what the read throws.
// Threads: background code only (blocks).
std::optional<RemoteSyncRowHead> readRemoteSyncRowHead(const std::string& userId);

// The user's stored document; none when there is no row or its payload is
// missing, null or empty, which counts as no copy at all (read as "{}", it
// would empty every local table). A payload of another JSON type throws
// std::runtime_error naming the type; the read's own failures pass through.
// Threads: background code only (blocks).
std::optional<std::string> fetchRemoteSyncPayload(const std::string& userId);

}  // namespace vandrelle
