#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/services/cloud/sync_document_counts.h"
#include "platform/sql/sql_commit_mark.h"

namespace vandrelle {

// The local side of a full-state exchange: the document as exported, its
// hash and what it counts.
//
// The hash is taken over the document's content only: its table lists as
// exported, then the application preferences sorted by key (one JSON
// object), leaving out the export time and the values that change without
// the user changing anything: the sync engine's own `sync_state_` keys and
// the three cached exchange-rate keys. Two exports of an unchanged store so
// hash alike, whichever order the preferences were stored in, and a device
// that changed nothing finds the remote hash equal to its own.
struct LocalSyncDocument {
  // Shared, so that handing it on never copies a text of many megabytes.
  std::shared_ptr<const std::string> text;
  std::string hash;
  SyncDocumentCounts counts;
  // Whether the store held any row, so a replacement could lose something.
  bool holdsRows = false;
  // The keys of the preferences that the hash covers, as exported.
  std::vector<std::string> contentPreferenceKeys;
  // The store's commits when it was exported: a pull replaces the store only
  // while no write has been committed since, so the store it replaces is
  // exactly this document.
  SqlCommitMark exported;
};

// The content hash above of `document`, a full-state document as exported,
// whose preferences were exported from `preferences`.
// Throws std::runtime_error when the text lacks the preferences member the
// export writes after its lists.
// Threads: any; never the main loop (it reads the whole text).
std::string syncContentHash(const std::string& document,
                            const std::vector<std::pair<std::string, std::string>>& preferences);

// Exports the store as one ledger job (the document, the preferences it was
// written from, the numbers of accounts and transactions it holds, whether
// it holds rows and its commit mark, all read in that job), then hashes it on
// the calling thread. Blocks.
// Threads: background code only (the sync executor).
LocalSyncDocument exportLocalSyncDocument();

// Replaces the store with `document` (full_state_import.h) as one ledger
// job, unless the store was written since `replaced` was exported: then it
// writes nothing and gives false. Throws what the import throws. Blocks.
// Threads: background code only (the sync executor).
bool replaceLocalSyncDocument(std::string document, const LocalSyncDocument& replaced);

}  // namespace vandrelle
