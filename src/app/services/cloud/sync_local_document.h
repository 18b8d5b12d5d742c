#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/services/cloud/sync_document_counts.h"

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
};

// The content hash above of `document`, a full-state document as exported,
// whose preferences were exported from `preferences`.
// Throws std::runtime_error when the text lacks the preferences member the
// export writes after its lists.
// Threads: any; never the main loop (it reads the whole text).
std::string syncContentHash(const std::string& document,
                            const std::vector<std::pair<std::string, std::string>>& preferences);

// Exports the store as one ledger job (the document, the preferences it was
// written from, and the numbers of accounts and transactions it holds, all
// read in that job), then hashes it on the calling thread. Blocks.
// Threads: background code only (the sync executor).
LocalSyncDocument exportLocalSyncDocument();

}  // namespace vandrelle
