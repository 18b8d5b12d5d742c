/*
 * Tells other devices which rows this device changed by appending writes to the journal kept in
 * the user's sync row. SyncRowMarks carries the state across pushes: the rows not yet announced,
 * this device's last write with the rows it named, and the last journal write seen.
 * settleOwnJournalWrite and announceRowChanges both check whether that last own write survived in
 * the remote chain. When it did not, its rows return to unannounced so the next write names them
 * again.
 */
#include "app/services/cloud/sync_change_announcement.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "app/services/cloud/sync_remote_row.h"
#include "app/services/cloud/sync_request_limit.h"
#include "app/services/cloud/sync_service.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/table_query.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

std::string journalColumnText(const nlohmann::json& row, const char* column) {
  const auto found = row.find(column);
  // An absent or non-string column reads as "", so a row whose payload_hash is not text is taken
  // as holding a document.
  return found != row.end() && found->is_string() ? found->get<std::string>() : "";
}

void forgetOwnWrite(SyncRowMarks& marks) {
  marks.ownWrite.clear();
  marks.ownWriteRows.clear();
  marks.ownWriteRestarted = false;
}

void reannounce(SyncRowMarks& marks) {
  // A lost write that restarted the chain named no rows, so it is repeated as a restart rather
  // than by its rows.
  if (marks.ownWriteRestarted) marks.restartPending = true;
  // Each row passes through noteUnannounced again, so re-adding past the row limit turns into a
  // restart.
  for (auto& change : marks.ownWriteRows) noteUnannounced(marks, std::move(change));
  forgetOwnWrite(marks);
}

}  // namespace

std::optional<RemoteChangeJournal> readRemoteChangeJournal(const std::string& userId) {
  TableQuery query(kSyncStateTable);
  query.select({"payload", "payload_hash", "updated_at"}).eq("user_id", userId).limit(1);
  const auto rows = BackendClient::rest().select(std::move(query)).wait();
  if (rows.empty() || journalColumnText(rows.front(), "payload_hash") != kTableByTableHash) return std::nullopt;
  return RemoteChangeJournal{.updatedAt = journalColumnText(rows.front(), "updated_at"),
                             .journal = readSyncChangeJournal(journalColumnText(rows.front(), "payload"))};
}

void noteUnannounced(SyncRowMarks& marks, SyncRowChange change) {
  // Once a restart is pending no rows are kept, since a restart write names none.
  if (marks.restartPending) return;
  marks.unannounced.push_back(std::move(change));
  // With kJournalWriteRows at 500, the 501st row clears the list and sets restartPending.
  if (marks.unannounced.size() <= kJournalWriteRows) return;
  marks.restartPending = true;
  marks.unannounced.clear();
}

void settleOwnJournalWrite(const SyncChangeJournal& journal, SyncRowMarks& marks) {
  if (marks.ownWrite.empty()) return;
  // A write that is still the latest matches neither case and is checked again at the next read.
  if (builtOn(journal, marks.ownWrite)) forgetOwnWrite(marks);
  else if (!changesSince(journal, marks.ownWrite)) reannounce(marks);
}

void announceRowChanges(const std::string& userId, SyncRowMarks& marks) {
  if (marks.unannounced.empty() && !marks.restartPending) return;
  // Read, then write whole: a write by another device between the two is overwritten.
  const auto remote = readRemoteChangeJournal(userId);
  if (!remote) {
    // The document holds every row; nothing is left to name.
    marks.unannounced.clear();
    marks.restartPending = false;
    forgetOwnWrite(marks);
    return;
  }
  // The new write follows the last one, or names its rows again when a
  // write that did not see it took its place.
  if (!marks.ownWrite.empty() && !changesSince(remote->journal, marks.ownWrite)) reannounce(marks);
  // Compared before this device's write is added, so seenWrite advances only when no write of
  // another device was skipped.
  const bool sawEveryWrite = marks.seenWrite == latestWriteOf(remote->journal);
  const auto version = newUuid();
  const bool restart = marks.restartPending;
  const auto journal = withWrite(remote->journal, version, marks.unannounced, restart);
  // Blocks until the row is written; if it throws, none of the marks below change and the rows
  // stay unannounced.
  SyncService::upsertFullState(userId, std::make_shared<const std::string>(writeSyncChangeJournal(journal)),
                               kTableByTableHash)
      .wait();
  marks.ownWrite = version;
  // A restart names no rows, so none are kept; reannounce relies on ownWriteRestarted instead.
  marks.ownWriteRows = restart ? std::vector<SyncRowChange>{} : std::move(marks.unannounced);
  marks.ownWriteRestarted = restart;
  marks.unannounced.clear();
  marks.restartPending = false;
  if (sawEveryWrite) marks.seenWrite = version;
}

}  // namespace vandrelle
