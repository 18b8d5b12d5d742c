#include "app/services/ledger/database_service.h"

#include "app/database/account_snapshots_table.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {

// An account snapshot write has no follow-up, so the rows of one account go
// in under one commit instead of one commit each: a pull of ten years of
// months is bound by the disk's commit time otherwise. Like a holding's
// batch, a row that fails undoes the batch.
Task<void> DatabaseService::insertAccountSnapshots(std::vector<AccountSnapshotsCompanion> snapshots) {
  return ledgerJobs().run([snapshots = std::move(snapshots)](SqlSession& session) {
    session.transaction([&] {
      for (const auto& snapshot : snapshots) AccountSnapshotsTable::instance().insertOrReplace(session, snapshot);
    });
  });
}

}  // namespace vandrelle
