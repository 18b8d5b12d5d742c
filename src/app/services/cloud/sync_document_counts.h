#pragma once

#include "platform/sql/sql_session.h"

namespace vandrelle {

// The accounts and transactions a full-state document holds: the lengths of
// its two lists, which are the rows of the store it was exported from or
// imported into (both copy every row of a table).
struct SyncDocumentCounts {
  int accounts = 0;
  int transactions = 0;

  bool operator==(const SyncDocumentCounts&) const = default;
};

// Threads: SQL worker only (inside a job).
SyncDocumentCounts countStoredDocumentRows(SqlSession& session);

}  // namespace vandrelle
