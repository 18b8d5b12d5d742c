#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/services/cloud/sync_row_ids.h"

namespace vandrelle {

// The document on which this installation and the backend last agreed for
// one user: the common ancestor of a merge, and what tells the per-table
// fallback which rows were deleted since. Kept beside the store, private to
// the user ("sync-ancestor-<user id>.json" in the application-support
// folder, mode 0600): its first line is the document's content hash, the
// rest the document text as agreed.
//
// Threads: background code only (blocks on the file system).

// The fallback's rows that the agreed document of `agreedHash` held and a
// later document lacks, as a merge of the two found them.
struct SyncAncestorDeletions {
  std::string agreedHash;
  SyncRowIds rows;
};

// Writes the file unless it already holds the document of `hash`; throws
// what the write throws (the old file then stays whole). Before it replaces
// an earlier agreed document, the ids of the fallback's rows that it held
// and `document` lacks are added to the user's deleted rows (below): those
// of `known` when the file holds the document they were found against,
// otherwise read from both documents.
void keepSyncAncestor(const std::string& userId, const std::string& hash, std::string_view document,
                      const SyncAncestorDeletions* known = nullptr);

// The ids of the fallback's rows that one agreed state held and a later one
// no longer did ("sync-deleted-<user id>.txt" beside the ancestor, one
// "<list>\t<id>" line each, 0600): the per-table copies on the backend never
// lose a row, so without this list a row deleted and agreed on would come
// back from them. Ids are never reused, so the list only grows.
SyncRowIds readSyncDeletedRowIds(const std::string& userId);

// The deleted rows above together with the rows of the agreed document of
// `baseHash`, when it is kept and readable (one that cannot be read is
// logged, without its text, and adds nothing).
SyncRowIds agreedOrDeletedRowIds(const std::string& userId, const std::string& baseHash);

// Removes the user's agreed document and deleted rows (the account is gone);
// throws naming a file that cannot be removed.
void forgetSyncAncestor(const std::string& userId);

// The agreed document, when the file holds the one whose hash is
// `baseHash`; none when no state was agreed, the file is missing or
// unreadable, or it holds another state (an agreement stored by a version
// that kept no ancestor, or a write cut short before the agreement moved).
std::optional<std::string> readSyncAncestor(const std::string& userId, const std::string& baseHash);

}  // namespace vandrelle
