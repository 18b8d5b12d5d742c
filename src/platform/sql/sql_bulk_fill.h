#pragma once

#include <functional>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// Runs `fill`, which writes many rows into tables of the store, the way a
// bulk load goes fastest, with the same outcome:
// - The schema's named indexes (those of CREATE INDEX; a key's own index
//   stays) are dropped first and made again from their stored text once
//   `fill` returns: an index built over a full table sorts once, while each
//   row put in by itself lands at a random place of every index.
// - The page cache may grow to kBulkFillCacheKiB meanwhile (it is restored
//   after), so the transaction's dirty pages are not spilled to the file
//   before its commit and written again.
// It must run inside a transaction (it throws std::logic_error otherwise),
// so a failure of `fill` rolls back the dropped indexes with the rows.
//
// Threads: SQL worker only (inside a job).
void fillInBulk(SqlSession& session, const std::function<void()>& fill);

// Room for the pages a store of a few hundred thousand rows dirties.
inline constexpr int kBulkFillCacheKiB = 256 * 1024;

}  // namespace vandrelle
