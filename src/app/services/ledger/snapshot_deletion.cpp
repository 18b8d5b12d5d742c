/*
 * Deletes a holding or account snapshot by id, each removal as one database transaction on the
 * ledger's jobs. A removed holding snapshot then triggers follow-up work on the ledger executor. A
 * manual row reruns gap filling for its holding, and any other row resyncs the holding with its
 * latest remaining snapshot under a rated job.
 */
#include "app/services/ledger/database_service.h"

#include "app/services/ledger/holding_snapshot_sync.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/snapshot_gap_run.h"
#include "app/services/ledger/snapshot_removal.h"

namespace vandrelle {
namespace {

// The removal runs inside session.transaction, so a failure deletes nothing; an empty result means
// no row was removed.
Task<std::optional<RemovedSnapshot>> removeJob(SnapshotTable table, const std::string& id) {
  return ledgerJobs().run([table, id](SqlSession& session) {
    return session.transaction([&] { return removeSnapshot(session, table, id); });
  });
}

}  // namespace

Task<void> DatabaseService::deleteHoldingSnapshot(const std::string& snapshotId) {
  // The removal job is queued as this task is built, in the init-capture. The body only waits on
  // it, so the follow-up never blocks the SQL worker.
  return ledgerExecutor().run([removal = removeJob(SnapshotTable::kHolding, snapshotId)] {
    const auto removed = removal.wait();
    if (!removed) return;
    if (removed->wasManual) {
      runSnapshotGapFilling(removed->ownerId);
      return;
    }
    ledgerJobs()
        .runRated([holdingId = removed->ownerId](SqlSession& session, const RateBook& rates) {
          syncHoldingWithLatestSnapshot(session, holdingId, true, rates);
        })
        .wait();
  });
}

Task<void> DatabaseService::deleteAccountSnapshot(const std::string& snapshotId) {
  return ledgerJobs().run([snapshotId](SqlSession& session) {
    session.transaction([&] { removeSnapshot(session, SnapshotTable::kAccount, snapshotId); });
  });
}

}  // namespace vandrelle
