#pragma once

#include "app/services/ledger/ledger_jobs.h"

namespace vandrelle {

// The ordered path of the one ledger store, for the DatabaseService
// operations kept in their own source files. Throws "The ledger store is
// closed" once the store has closed.
//
// Threads: any.
LedgerJobs& ledgerJobs();

}  // namespace vandrelle
