/*
 * Plans a pull from the user's sync state row. Only a row whose payload_hash equals
 * kTableByTableHash gets a journal-based plan; anything else keeps the default, reading every row
 * with keptTableByTable false. A head unchanged since the last noted pull reads nothing. Otherwise
 * the journal is read and either the changes since the seen write are taken, or every row is read
 * with the journal's deletions kept aside. notePullSeen records the head only after the rows are
 * stored, and readCloudRow fetches one named row.
 */
#include "app/services/cloud/sync_pull_plan.h"

#include <map>
#include <utility>

#include "app/services/cloud/sync_change_announcement.h"
#include "app/services/cloud/sync_remote_row.h"
#include "app/services/cloud/sync_request_limit.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/table_query.h"

namespace vandrelle {
namespace {

// A missing column or a non-string value gives empty text rather than throwing.
std::string textOfColumn(const nlohmann::json& row, const char* column) {
  const auto found = row.find(column);
  return found != row.end() && found->is_string() ? found->get<std::string>() : "";
}

// The row's hash and `updated_at` as the backend gives them; none without a row.
std::optional<std::pair<std::string, std::string>> readHeadText(const std::string& userId) {
  TableQuery query(kSyncStateTable);
  query.select({"payload_hash", "updated_at"}).eq("user_id", userId).limit(1);
  const auto rows = BackendClient::rest().select(std::move(query)).wait();
  if (rows.empty()) return std::nullopt;
  return std::pair{textOfColumn(rows.front(), "payload_hash"), textOfColumn(rows.front(), "updated_at")};
}

// A row changed twice counts once, as its latest change.
std::vector<SyncRowChange> latestPerRow(const std::vector<SyncRowChange>& changes) {
  // The first pass leaves each (table, id) at its last index; the second keeps only that element,
  // in journal order: changes A, B, A give latest A=2, B=1, so the kept list is B then A.
  std::map<std::pair<std::string, std::string>, std::size_t> latest;
  for (std::size_t i = 0; i < changes.size(); ++i) latest[{changes[i].table, changes[i].id}] = i;
  std::vector<SyncRowChange> kept;
  for (std::size_t i = 0; i < changes.size(); ++i)
    if (latest[{changes[i].table, changes[i].id}] == i) kept.push_back(changes[i]);
  return kept;
}

}  // namespace

SyncPullPlan planSyncPull(const std::string& userId, SyncRowMarks& marks) {
  SyncPullPlan plan;
  const auto head = readHeadText(userId);
  // No sync row, or a ledger kept as a document: every row is read, with no changed-row
  // replacement and no announced deletions.
  if (!head || head->first != kTableByTableHash) return plan;
  plan.keptTableByTable = true;
  // seenHead and seenWrite are set together by notePullSeen, so an equal updated_at means nothing
  // was written since that pull.
  if (marks.seenWrite && head->second == marks.seenHead) {
    plan.reads = SyncPullPlan::Reads::nothing;
    return plan;
  }
  const auto remote = readRemoteChangeJournal(userId);
  // An unreadable journal falls back to a plain every-row read, so no stored row is replaced or
  // deleted.
  if (!remote) {
    plan.keptTableByTable = false;
    return plan;
  }
  settleOwnJournalWrite(remote->journal, marks);
  plan.head = remote->updatedAt;
  plan.latestWrite = latestWriteOf(remote->journal);
  // With no seen write, or one changesSince does not place (nullopt), every row is read. The
  // deletions named anywhere from the journal's start are collected so the pull does not add them
  // back.
  const auto changes = marks.seenWrite ? changesSince(remote->journal, *marks.seenWrite) : std::nullopt;
  if (!changes) {
    for (const auto& change : latestPerRow(changesSince(remote->journal, remote->journal.start).value()))
      if (change.deleted) plan.deletedInJournal.push_back(change);
    return plan;
  }
  plan.changes = latestPerRow(*changes);
  // For example, 500 distinct rows are read one by one, while 501 clear the list and leave reads
  // at everyRow with deletedInJournal empty.
  if (plan.changes.size() <= kAnnouncedRowsReadAlone) plan.reads = SyncPullPlan::Reads::announced;
  else plan.changes.clear();
  return plan;
}

void notePullSeen(const SyncPullPlan& plan, SyncRowMarks& marks) {
  // A plan without a journal write notes nothing, so the next pull plans from the same seen state.
  if (!plan.latestWrite) return;
  marks.seenHead = plan.head;
  marks.seenWrite = plan.latestWrite;
}

std::optional<nlohmann::json> readCloudRow(const std::string& table, const std::string& userId,
                                           const std::string& id) {
  TableQuery query(table);
  query.select({"*"}).eq("user_id", userId).eq("id", id).limit(1);
  auto rows = BackendClient::rest().select(std::move(query)).wait();
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

}  // namespace vandrelle
