#pragma once

#include <string>

#include "app/services/exchange/csv_holding_import_result.h"
#include "platform/async/task.h"

namespace vandrelle {

// Imports the text of a holdings CSV file (HoldingImportReader,
// applyHoldingImport) as one ledger job inside one database transaction: a
// file of fewer than two records gives every count 0, and any failure rolls
// everything back and fails the task. Like every ledger write it runs again
// when balances need rates not yet fetched, and it keeps nothing of the store
// between attempts. No price is looked up.
//
// Threads: any thread may call; the work runs on the SQL worker.
Task<CsvHoldingImportResult> importHoldingsCsv(std::string text);

}  // namespace vandrelle
