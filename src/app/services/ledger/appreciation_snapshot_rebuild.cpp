#include "app/services/ledger/database_service.h"

#include "app/database/holding_snapshots_table.h"
#include "app/services/ledger/holding_writes.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {

// A rated job is one transaction per attempt, so the delete and the new
// timeline commit together or not at all.
Task<void> DatabaseService::rebuildAppreciationSnapshots(const std::string& holdingId, LocalDateTime acquisitionDate,
                                                         const std::string& currency, double costBasis,
                                                         double annualRate) {
  return ledgerJobs().runRated([=](SqlSession& session, const RateBook& rates) {
    HoldingSnapshotsTable::instance().deleteWhere(session, "holding_id = ?", {holdingId});
    setHoldingAppreciation(session, holdingId, acquisitionDate, currency, costBasis, annualRate, rates);
  });
}

}  // namespace vandrelle
