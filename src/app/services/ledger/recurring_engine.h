#pragma once

#include <string>
#include <vector>

#include "app/models/recurring_transaction.h"
#include "platform/clock/clock.h"
#include "app/services/ledger/ledger_jobs.h"

namespace vandrelle {

// "rt-", the series id, "-" and the occurrence in the stored date form, so a
// series S due on 31 March 2024 at midnight yields
// "rt-S-2024-03-31T00:00:00.000". Deterministic, so a second run finds what
// the first created.
std::string recurringTransactionId(const std::string& seriesId, LocalDateTime occurrence);

// Walks each active series of `allSeries` in turn from its next date through `now`
// (inclusive, to the microsecond) and inserts every occurrence whose id is
// not stored yet. The whole run is one transaction write with the balance
// rule: its ids, rows and balances are those that one write per occurrence
// would leave, and a failure writes nothing (the next run creates them all).
// The series themselves are never written. Returns the number created.
//
// Threads: blocks; background threads only, never the SQL worker.
int processDueRecurringTransactions(LedgerJobs& jobs, const std::vector<RecurringTransaction>& allSeries,
                                    LocalDateTime now);

}  // namespace vandrelle
