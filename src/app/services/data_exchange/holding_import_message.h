#pragma once

#include <string>

#include "app/services/data_exchange/csv_holding_import_result.h"

namespace vandrelle {

// Whether the import created or updated a holding or a snapshot: what makes
// the data actions refresh their providers and report it as done.
//
// Threads: any.
bool changedHoldings(const CsvHoldingImportResult& result);

// The closing message of a holdings import: "Holdings: +1 new, 1 updated •
// Snapshots: +1 new, 1 updated • 1 duplicates skipped • 2 rows skipped" when
// it changed holdings, else "No new holdings imported • 1 duplicates • 2
// invalid rows". The accounts created are not shown.
std::string holdingImportMessage(const CsvHoldingImportResult& result);

}  // namespace vandrelle
