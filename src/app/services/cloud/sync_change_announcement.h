#pragma once

#include <optional>
#include <string>

#include "app/services/cloud/sync_change_journal.h"
#include "app/services/cloud/sync_row_marks.h"

namespace vandrelle {

// The user's sync row read whole, payload included, while the ledger is
// kept table by table: its `updated_at` as text and its change journal.
// None when there is no row or the row holds a document instead.
// Threads: background code only (blocks).
struct RemoteChangeJournal {
  std::string updatedAt;
  SyncChangeJournal journal;
};
std::optional<RemoteChangeJournal> readRemoteChangeJournal(const std::string& userId);

// What `journal` tells of this device's last write: built on by a later
// write, it is settled; missing from the chain (a write of another device
// that did not see it took its place), its rows are named again at the
// next push.
void settleOwnJournalWrite(const SyncChangeJournal& journal, SyncRowMarks& marks);

// Rows beyond what one journal write names are not kept one by one: the
// next write starts a new chain instead.
void noteUnannounced(SyncRowMarks& marks, SyncRowChange change);

// Adds one write naming the unannounced rows to the user's journal, and
// takes it as seen when this device had seen every write before it. While
// the row holds a document rather than a journal, the document carries the
// rows and nothing is written. Throws what the requests throw; the rows
// then stay unannounced.
// Threads: background code only (blocks).
void announceRowChanges(const std::string& userId, SyncRowMarks& marks);

}  // namespace vandrelle
