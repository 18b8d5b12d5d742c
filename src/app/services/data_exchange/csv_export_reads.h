#pragma once

#include <string>

#include "app/services/data_exchange/csv_export.h"
#include "platform/async/task.h"

namespace vandrelle {

// The two export files, each read and built in one ledger job, so inside one
// read transaction: a file never mixes two states of the store. A store
// without transactions (without holdings) gives a row count of 0.
//
// Threads: any; the work runs on the SQL worker.
Task<CsvExport> readTransactionsExport();
// Every holding's snapshots come from one query. `currentMonth` ("yyyy-MM")
// dates the rows of holdings without snapshots.
Task<CsvExport> readHoldingsExport(std::string currentMonth);

}  // namespace vandrelle
