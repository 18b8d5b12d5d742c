#pragma once

#include <cstdint>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// How far the writes to a store file have come, as one connection sees
// them: the rows its own statements have changed since it opened (SQLite's
// total changes, which every write raises, committed or not), and SQLite's
// `PRAGMA data_version`, which moves with every commit another connection
// or process makes to the file. Two marks taken through the same connection
// differ when a write was committed between them; a write that was rolled
// back also counts: a false alarm, never a missed write.
//
// Threads: any (a plain value).
struct SqlCommitMark {
  std::int64_t ownChanges = 0;
  std::int64_t dataVersion = 0;

  bool operator==(const SqlCommitMark&) const = default;
};

// Threads: SQL worker only (inside a job).
SqlCommitMark commitMarkOf(SqlSession& session);

}  // namespace vandrelle
