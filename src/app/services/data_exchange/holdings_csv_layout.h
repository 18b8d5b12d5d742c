#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/services/data_exchange/csv_export.h"

namespace vandrelle {

// The holdings export file: the header row ("Date", "Ticker", "Name",
// "Asset Class", "Units", "Price", "Market Value", "Currency",
// "Appreciation Rate", "Appreciation Rate Period", "Account", "Account Type",
// "Source"), then, for each holding in the order given, one row per snapshot
// in month order, or, for a holding without snapshots, one row of the
// holding itself dated `currentMonth` with the source "current". A rate
// that is not set is 0.0; an account id that names no account stands for
// the account's name with the type "broker". The holdings importer reads
// every column back (csv_import::parseHoldingsCSV).
//
// Throws std::invalid_argument for a number that is not finite.
//
// Threads: any.
CsvExport holdingsCsv(const std::vector<InvestmentHolding>& holdings, const std::vector<Account>& accounts,
                      const std::map<std::string, std::vector<DriftHoldingSnapshot>>& snapshotsByHolding,
                      const std::string& currentMonth);

}  // namespace vandrelle
