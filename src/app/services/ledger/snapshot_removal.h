#pragma once

#include <optional>
#include <string>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// The snapshot tables a removal works on, with the column naming the owner.
enum class SnapshotTable { kAccount, kHolding };

// What a removal took away.
struct RemovedSnapshot {
  std::string ownerId;
  bool wasManual = false;
};

// Deletes one snapshot row. A "manual" row takes with it the owner's "auto"
// rows after its month and before the owner's next "manual" month (all later
// ones when there is none); rows of its own month stay. Nothing for an
// unknown id.
//
// Threads: SQL worker only (inside a job).
std::optional<RemovedSnapshot> removeSnapshot(SqlSession& session, SnapshotTable table, const std::string& id);

}  // namespace vandrelle
