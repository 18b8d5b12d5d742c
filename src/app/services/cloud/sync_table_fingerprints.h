#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vandrelle {

// The local tables of the per-table copy as they stand, as fingerprints
// that the store computes without handing out a row
// (platform/sql/sql_row_fingerprint.h), again only once something was
// committed to the store since the last time: per remote table name, the text of
// kSyncRowBuckets sums, one per bucket of row ids. A push compares them
// with those of its last complete push, and reads only the tables, and of
// the transactions only the buckets, that changed since: a store of a
// million rows is then read in one pass inside SQLite instead of a million
// records built, written as JSON and hashed at every run.
inline constexpr unsigned kSyncRowBuckets = 256;

using SyncTableFingerprints = std::map<std::string, std::string, std::less<>>;

// The five tables' fingerprints and their numbers of rows.
struct StoredSyncTables {
  SyncTableFingerprints fingerprints;
  std::map<std::string, int, std::less<>> rows;
};

// In one store job and one read transaction.
// Threads: background code only (waits for the job).
StoredSyncTables storedSyncTables();

// The buckets whose sums differ between `now` and `before` ("" or text that
// cannot be read: every bucket). Threads: any.
std::vector<unsigned> changedBuckets(const std::string& now, const std::string& before);

}  // namespace vandrelle
