#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/cloud/sync_row_marks.h"

namespace vandrelle {

// The change journal of a ledger kept table by table: the payload of the
// user's sync row while its `payload_hash` says so (sync_request_limit.h).
// Each device that sent or deleted rows adds one write naming them, so that
// the others read only those rows instead of every row of five tables.
//
//   {"tableChanges":{"start":"<write before the first kept>",
//                    "writes":[{"version":"<id>","rows":[["<table>","<id>",<deleted>],...]},...]}}
//
// The backend offers no conditional write, so two devices writing at once
// may each build on the same journal and the later one drops the other's
// write: a reader whose last seen write is no longer in the chain reads every
// row, and the writer whose write was dropped names its rows again.
struct SyncJournalWrite {
  std::string version;
  std::vector<SyncRowChange> rows;
};

struct SyncChangeJournal {
  // "" for the first journal; any other text after writes were dropped.
  std::string start;
  std::vector<SyncJournalWrite> writes;
};

// Writes kept; a write naming more rows than kJournalWriteRows goes without
// them and starts a new chain, so that every reader reads every row once.
inline constexpr std::size_t kJournalWrites = 16;
inline constexpr std::size_t kJournalWriteRows = 500;

// An empty payload is the empty journal; one that cannot be read starts a
// chain no device has seen. Threads: any.
SyncChangeJournal readSyncChangeJournal(std::string_view payload);
std::string writeSyncChangeJournal(const SyncChangeJournal& journal);

// The last write, or the start when there is none.
std::string latestWriteOf(const SyncChangeJournal& journal);
// The rows of the writes after `seen`, oldest first; none when `seen` is
// not in the chain (never seen, dropped, or older than the writes kept).
std::optional<std::vector<SyncRowChange>> changesSince(const SyncChangeJournal& journal, const std::string& seen);
// Whether `version` is in the chain and another write follows it.
bool builtOn(const SyncChangeJournal& journal, const std::string& version);
// `journal` with a write of `rows` under `version` added; with `restart`,
// or more rows than kJournalWriteRows, the write names none and starts a
// new chain.
SyncChangeJournal withWrite(SyncChangeJournal journal, const std::string& version, std::vector<SyncRowChange> rows,
                            bool restart = false);

}  // namespace vandrelle
