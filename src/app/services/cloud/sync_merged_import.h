#pragma once

#include <string>

#include "app/services/cloud/sync_document_merge.h"
#include "app/services/cloud/sync_local_document.h"

namespace vandrelle {

// Replaces the store with `document`, the text of `merge.document`, as one
// ledger job and one database transaction, unless the store was written
// since `replaced` was exported (then it writes nothing and gives false).
// In the same transaction it computes again, as a transaction write does,
// the balance of every touched account that the document holds
// (balance_rule.h), then the timeline of every touched linked holding whose
// account it holds (linked_holding_timeline.h): the document's stored
// balances are each side's own sums, which a merge of their transactions
// no longer matches. Conversions wait for their rates as any rated write
// does. Throws what the import throws. Blocks.
//
// Threads: background code only (the sync executor).
bool importMergedSyncDocument(std::string document, const SyncDocumentMerge& merge,
                              const LocalSyncDocument& replaced);

}  // namespace vandrelle
