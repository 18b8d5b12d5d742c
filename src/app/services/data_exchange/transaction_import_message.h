#pragma once

#include <string>

#include "app/services/data_exchange/csv_transaction_import_result.h"

namespace vandrelle {

// The closing message of a transactions import: "Imported 3 transactions •
// 1 duplicates skipped • 2 rows skipped • 1 auto-categorized • 0 debt links
// resolved" when it had new transactions (`linked` is what the write step
// linked), else "No new transactions imported • 1 duplicates • 2 invalid
// rows". The accounts created are not shown.
//
// Threads: any.
std::string transactionImportMessage(const CsvTransactionImportResult& result, int linked);

}  // namespace vandrelle
