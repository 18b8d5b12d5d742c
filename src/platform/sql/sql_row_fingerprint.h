#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// Two functions on a connection, so that a table's content can be compared
// with an earlier state without reading its rows out of SQLite:
//
//   row_bucket(id, n)                  the bucket 0..n-1 of a row id (rowBucketOf)
//   row_fingerprints(n, id, v1, ...)   aggregate: per bucket of the rows' ids,
//                                      the sum (mod 2^64) of each row's
//                                      64-bit FNV-1a over its values' types
//                                      and bytes, as text: n sums of 16
//                                      hexadecimal digits
//
// A row changed, added or removed changes its bucket's sum; the order of
// the rows does not matter.
//
// Threads: SQL worker only (inside a job). Installing again replaces them.
void installRowFingerprints(SqlSession& session);

// The bucket of `id` among `buckets`, as row_bucket gives it. Threads: any.
unsigned rowBucketOf(std::string_view id, unsigned buckets);

// The sums of a row_fingerprints text; a NULL one (no rows), read as "",
// gives `buckets` zeros. Throws std::invalid_argument for other text.
std::vector<std::uint64_t> bucketFingerprintsOf(std::string_view text, unsigned buckets);

}  // namespace vandrelle
