#pragma once

#include <functional>

#include "app/services/ledger/ledger_jobs.h"

namespace vandrelle {

// The ordered path of the one ledger store, for the DatabaseService
// operations kept in their own source files. Throws "The ledger store is
// closed" once the store has closed.
//
// Threads: any.
LedgerJobs& ledgerJobs();

// Queues `job` on that path, found again at each call: code that outlives the
// store (a price lookup still downloading at quit) gets "The ledger store is
// closed" instead of reaching a database already gone.
//
// Threads: any.
Task<void> runLedgerJob(std::function<void(SqlSession&)> job);

}  // namespace vandrelle
