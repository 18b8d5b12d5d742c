#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrelle {

// The document on which this installation and the backend last agreed for
// one user: the common ancestor of a merge, and what tells the per-table
// fallback which rows were deleted since. Kept beside the store, private to
// the user ("sync-ancestor-<user id>.json" in the application-support
// folder, mode 0600): its first line is the document's content hash, the
// rest the document text as agreed.
//
// Threads: background code only (blocks on the file system).

// Writes the file unless it already holds the document of `hash`; throws
// what the write throws (the old file then stays whole).
void keepSyncAncestor(const std::string& userId, const std::string& hash, std::string_view document);

// The agreed document, when the file holds the one whose hash is
// `baseHash`; none when no state was agreed, the file is missing or
// unreadable, or it holds another state (an agreement stored by a version
// that kept no ancestor, or a write cut short before the agreement moved).
std::optional<std::string> readSyncAncestor(const std::string& userId, const std::string& baseHash);

}  // namespace vandrelle
