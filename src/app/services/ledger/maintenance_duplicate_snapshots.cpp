#include "app/services/ledger/database_service.h"

#include "app/services/ledger/duplicate_auto_snapshots.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {
namespace {

struct SurplusSnapshots {
  std::vector<std::string> accountSnapshotIds;
  std::vector<std::string> holdingSnapshotIds;
};

// Both tables read in one job, in the store's row order. Deleting a surplus
// account row never changes holding rows, nor the other way round, so the
// lists stay right while the deletes run.
SurplusSnapshots readSurplusSnapshots(SqlSession& session) {
  return {surplusAutoSnapshotIds(AccountSnapshotsTable::instance().select(session),
                                 [](const DriftAccountSnapshot& row) { return row.accountId; }),
          surplusAutoSnapshotIds(HoldingSnapshotsTable::instance().select(session),
                                 [](const DriftHoldingSnapshot& row) { return row.holdingId; })};
}

}  // namespace

Task<void> DatabaseService::cleanupDuplicateAutoSnapshots() {
  return ledgerExecutor().run([surplus = ledgerJobs().run(readSurplusSnapshots)] {
    const SurplusSnapshots ids = surplus.wait();
    for (const auto& id : ids.accountSnapshotIds) deleteAccountSnapshot(id).wait();
    for (const auto& id : ids.holdingSnapshotIds) deleteHoldingSnapshot(id).wait();
  });
}

}  // namespace vandrelle
