/*
 * Collapses a holding's month to one row: it picks the row to keep, overwrites its values, then
 * deletes the rest.
 */
#include "app/services/ledger/holding_snapshot_upsert.h"

namespace vandrelle {

void upsertHoldingSnapshotForMonth(SqlSession& session, const DriftHoldingSnapshot& snapshot) {
  const auto& table = HoldingSnapshotsTable::instance();
  const auto keeper = session.queryOne(
      "SELECT id FROM holding_snapshots WHERE holding_id = ? AND month = ? ORDER BY source = 'manual' DESC, rowid "
      "LIMIT 1",
      {snapshot.holdingId, snapshot.month});
  if (!keeper) {
    table.insert(session, snapshot);
    return;
  }
  // The id is copied out before the update, so the delete, which spares only this id, leaves
  // exactly the kept row.
  const std::string keeperId = keeper->text("id");
  table.updateById(session, keeperId,
                   HoldingSnapshotsCompanion{.units = snapshot.units, .pricePerUnit = snapshot.pricePerUnit,
                                             .currency = snapshot.currency, .source = snapshot.source});
  table.deleteWhere(session, "holding_id = ? AND month = ? AND id != ?", {snapshot.holdingId, snapshot.month, keeperId});
}

}  // namespace vandrelle
