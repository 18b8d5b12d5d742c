#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/cloud/sync_row_ids.h"

namespace vandrelle {

// What a merge of two full-state documents made and how.
struct SyncDocumentMerge {
  // The merged document's text: the ten lists and the preferences (no
  // "exportedAt"; "version" as this device's). Rows keep the text of the
  // version taken.
  std::string document;
  // Rows and preference keys where the other device's change was taken: an
  // addition, a change or a deletion made there.
  int takenFromOther = 0;
  // Rows and preference keys changed on both sides to different values:
  // this device's version was kept, the other's only in the safety copy.
  int changedOnBoth = 0;
  // The accounts and linked holdings of every transaction that is not the
  // same on both sides (either version's), whose balances and timelines the
  // import must compute again.
  std::set<std::string> touchedAccounts;
  std::set<std::string> touchedLinkedHoldings;
  // The rows of the fallback's lists that `ancestor` held and the merged
  // document lacks (deleted on one side or both), by their text ids.
  SyncRowIds deletedAgreedRows;
  // The keys of `local`'s preferences that the merged document lacks.
  std::vector<std::string> droppedPreferences;
};

// A three-way merge of this device's document text `local` with the other
// side's `other`, against `ancestor`, the document both last agreed on ("{}"
// when none is known). Per list, rows are matched by `id` (the price
// cache by ticker, asset class and date); preferences by key:
//   added on either side                      kept
//   deleted on one side, unchanged on other   deleted
//   changed on one side only                  that side's version
//   changed on both                           this device's version
//   deleted on one side, changed on other     the changed version (an edit
//                                             is never lost)
// Rows keep this device's order, the other side's new rows follow in its
// order. Rows are compared as text first and decoded only where their texts
// differ (sync_document_rows.h), so a merge of two large stores that share
// most rows decodes few of them. Text that is not a JSON object, a list
// member that is not an array, a row that is not an object, or an `other`
// that holds none of the lists and no preferences throws std::runtime_error
// saying so.
//
// Threads: any; pure. Cuts the three texts side by side on threads of its
// own.
SyncDocumentMerge mergeSyncDocuments(std::string_view ancestor, std::string_view local, std::string_view other);

}  // namespace vandrelle
