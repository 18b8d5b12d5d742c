#include "app/services/ledger/database_service.h"

#include <set>

#include "app/services/ledger/holding_snapshot_sync.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {

// Bringing a holding to its latest row reads all of the holding's rows (the
// table has no index on its owner), so a pull of a holding's ten years of
// months does it once rather than once per row.
Task<void> DatabaseService::insertHoldingSnapshots(std::vector<HoldingSnapshotsCompanion> snapshots) {
  return ledgerJobs().runRated([snapshots = std::move(snapshots)](SqlSession& session, const RateBook& rates) {
    std::set<std::string> holdingIds;
    for (const auto& snapshot : snapshots) {
      HoldingSnapshotsTable::instance().insertOrReplace(session, snapshot);
      if (const auto& holdingId = snapshot.holdingId.optional()) holdingIds.insert(*holdingId);
    }
    for (const auto& holdingId : holdingIds) syncHoldingWithLatestSnapshot(session, holdingId, true, rates);
  });
}

}  // namespace vandrelle
