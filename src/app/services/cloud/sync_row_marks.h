#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vandrelle {

// One row named in the change journal of a copy kept table by table
// (sync_change_journal.h): a remote table, a row id, and whether the row
// was deleted rather than written.
struct SyncRowChange {
  std::string table;
  std::string id;
  bool deleted = false;

  bool operator==(const SyncRowChange&) const = default;
};

// What this device knows of the backend's per-table copies for one user,
// so that a run sends only the rows that changed since the backend
// acknowledged them and reads only the rows another device announced.
// Kept beside the store in the application-support folder, mode 0600: the
// rows' marks in "sync-rows-<user id>.txt", the rest in
// "sync-journal-<user id>.txt", which is written first, so that a write cut
// short leaves marks older than the rest, which only sends rows again.
struct SyncRowMarks {
  // Per remote table, each row's mark (syncRowMarkOf its remote form) as
  // the backend last acknowledged or gave it; kDeletedRowMark for a row
  // deleted since, so that a copy that still holds it never brings it back.
  std::map<std::string, std::unordered_map<std::string, std::uint64_t>, std::less<>> rows;
  // The sync row's `updated_at` text when the journal was last read, and
  // the journal write read up to then (none: never read, so the next pull
  // reads every row).
  std::string seenHead;
  std::optional<std::string> seenWrite;
  // Rows sent or deleted here that the journal does not name yet.
  std::vector<SyncRowChange> unannounced;
  // This device's last journal write and its rows, until a later write is
  // seen built on it; a journal that lost it names them again.
  std::string ownWrite;
  std::vector<SyncRowChange> ownWriteRows;
  // Too many rows to name (more than the journal names in one write): the
  // next write, or the last one, starts a new chain instead, so that every
  // other device reads every row once.
  bool restartPending = false;
  bool ownWriteRestarted = false;
  // Per remote table, the local table's fingerprints (sync_table_fingerprints.h)
  // when a push last found every row of it acknowledged; none or "": read it.
  std::map<std::string, std::string, std::less<>> fingerprints;
  // Whether `rows` was read: a run that finds nothing to do reads only the
  // rest, which holds the rows' numbers too.
  bool holdsRows = true;
  std::map<std::string, int, std::less<>> rowCounts;
};

// The mark of a row deleted here or announced deleted; never a row's.
inline constexpr std::uint64_t kDeletedRowMark = 0;

// 64-bit FNV-1a of a row's remote form as JSON text; never kDeletedRowMark.
std::uint64_t syncRowMarkOf(std::string_view remoteRowText);

// Whether an id can be kept in the file (no tab, no line break); a row
// whose id cannot is simply sent again at every run.
bool markableRowId(std::string_view id);

// The user's marks; empty ones when the file is missing or of another
// version, which sends every row once and reads every row once. Without
// `withRows`, everything but the rows (`holdsRows` false).
// Threads: background code only (blocks on the file system).
SyncRowMarks readSyncRowMarks(const std::string& userId, bool withRows = true);
// Written atomically, the rows only when they were read; throws what the
// write throws.
void keepSyncRowMarks(const std::string& userId, const SyncRowMarks& marks);
// The rows of `table` not deleted, as the file last kept counted them.
int markedRowCount(const SyncRowMarks& marks, const std::string& table);
// Removes the user's file (the account is gone); throws when it cannot.
void forgetSyncRowMarks(const std::string& userId);

}  // namespace vandrelle
