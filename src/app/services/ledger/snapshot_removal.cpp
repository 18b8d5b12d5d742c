/*
 * Deletes one account or holding snapshot by id, building its SQL from fixed table and
 * owner-column names so that only values are bound. A manual row first clears the owner's auto
 * rows that lie strictly between its month and the owner's next manual month; the row itself is
 * deleted last.
 */
#include "app/services/ledger/snapshot_removal.h"

namespace vandrelle {
namespace {

// SQL names of our own, never input.
struct TableNames {
  const char* table;
  const char* owner;
};

TableNames namesOf(SnapshotTable table) {
  return table == SnapshotTable::kAccount ? TableNames{"account_snapshots", "account_id"}
                                          : TableNames{"holding_snapshots", "holding_id"};
}

}  // namespace

std::optional<RemovedSnapshot> removeSnapshot(SqlSession& session, SnapshotTable table, const std::string& id) {
  const auto [name, owner] = namesOf(table);
  const std::string from = std::string(" FROM ") + name + " WHERE ";
  const auto row = session.queryOne(std::string("SELECT ") + owner + " AS owner, month, source" + from + "id = ?", {id});
  if (!row) return std::nullopt;
  const RemovedSnapshot removed{.ownerId = row->text("owner"), .wasManual = row->text("source") == "manual"};
  const std::string month = row->text("month");

  if (removed.wasManual) {
    // MIN over no matching rows still yields one row whose value is NULL, so `next` always holds a
    // row, and `nextManual` is empty when no later manual month exists.
    const auto next = session.queryOne(std::string("SELECT MIN(month) AS next") + from + owner +
                                           " = ? AND source = 'manual' AND month > ?",
                                       {removed.ownerId, month});
    const auto nextManual = next->optionalText("next");
    const std::string autoAfter = std::string("DELETE") + from + owner + " = ? AND source = 'auto' AND month > ?";
    if (nextManual) {
      // Example: with manual rows at 2024-01 and 2024-05, removing 2024-01 deletes the auto rows
      // of 2024-02 through 2024-04; both bounds are strict.
      session.execute(autoAfter + " AND month < ?", {removed.ownerId, month, *nextManual});
    } else {
      session.execute(autoAfter, {removed.ownerId, month});
    }
  }
  session.execute(std::string("DELETE") + from + "id = ?", {id});
  return removed;
}

}  // namespace vandrelle
