// The ledger-wide delete of DatabaseService that account deletion ends with.

#include "app/services/ledger/database_service.h"

#include "app/services/ledger/ledger_rows_wipe.h"
#include "app/services/ledger/ledger_store.h"

namespace vandrelle {

Task<void> DatabaseService::deleteAllLedgerData() {
  return ledgerJobs().run([](SqlSession& session) { session.transaction([&] { deleteLedgerRows(session); }); });
}

}  // namespace vandrelle
