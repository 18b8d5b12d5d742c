#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/services/cloud/sync_row_marks.h"

namespace vandrelle {

// Which remote rows a per-table pull reads. While the user's ledger is kept
// table by table, the sync row's journal (sync_change_journal.h) names the
// rows other devices changed: a pull reads nothing when the row has not
// moved since it was last read, only the named rows when this device has
// seen the journal up to some write it still holds, and every row
// otherwise. A ledger whose copy is a document is read whole, as the
// fallback of a failed exchange.
struct SyncPullPlan {
  enum class Reads { nothing, announced, everyRow };
  Reads reads = Reads::everyRow;
  // The ledger is kept table by table: the journal says which rows changed,
  // so a changed row whose local copy is as last acknowledged is replaced
  // and an announced deletion applies.
  bool keptTableByTable = false;
  // For `announced`: the latest change of each named row, in journal order.
  std::vector<SyncRowChange> changes;
  // For `everyRow` over a journal: the rows it names deleted, which the
  // remote tables still hold and a device that reads every row would
  // otherwise add.
  std::vector<SyncRowChange> deletedInJournal;
  // What to note as seen once the rows are in (none for a document).
  std::string head;
  std::optional<std::string> latestWrite;
};

// Beyond this many named rows, reading every row costs less than one
// request per row.
inline constexpr std::size_t kAnnouncedRowsReadAlone = 500;

// Reads the sync row's head, and its journal when the head moved; settles
// this device's last journal write against it (sync_change_announcement.h).
// Threads: background code only (blocks).
SyncPullPlan planSyncPull(const std::string& userId, SyncRowMarks& marks);

// Notes the plan's head and journal write as seen.
void notePullSeen(const SyncPullPlan& plan, SyncRowMarks& marks);

// The user's row of `table` with `id`; none when there is none.
// Threads: background code only (blocks).
std::optional<nlohmann::json> readCloudRow(const std::string& table, const std::string& userId,
                                           const std::string& id);

}  // namespace vandrelle
