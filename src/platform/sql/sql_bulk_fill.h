#pragma once

#include <functional>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// Room for the pages that a fill of a few hundred thousand rows dirties.
inline constexpr int kBulkFillCacheKiB = 256 * 1024;

// Runs `fill`, which writes many rows into tables of the store, the way a
// bulk load goes fastest, with the same outcome:
// - The schema's indexes made by CREATE INDEX, except unique ones, are
//   dropped first and made again from their stored text once `fill` is
//   done, whether it returns or throws: an index built over a full table
//   sorts once, while each row put in by itself lands at a random place of
//   every index. Unique indexes and those of keys stay, so a row that
//   breaks one is refused as it goes in.
// - The page cache may grow to kBulkFillCacheKiB meanwhile (it is set back
//   after), so the transaction's dirty pages are not spilled to the file
//   before its commit and written again.
// It must run inside a transaction (it throws std::logic_error otherwise),
// so no other connection ever sees the store without its indexes.
//
// Threads: SQL worker only (inside a job).
void fillInBulk(SqlSession& session, const std::function<void()>& fill);

}  // namespace vandrelle
