#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace vandrelle {

// The row ids of the five lists of a full-state document that the per-table
// fallback copies (accounts, holdings, account and holding snapshots,
// transactions), by list member name.
using SyncRowIds = std::map<std::string, std::set<std::string>, std::less<>>;

// Whether `list` is one of those five member names.
bool isSyncFallbackList(std::string_view list);

// Read as a stream, so a document of many megabytes is never held decoded.
// Throws std::runtime_error for text that is not JSON.
// Threads: any.
SyncRowIds fallbackRowIdsOf(std::string_view document);

}  // namespace vandrelle
