#pragma once

#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/models/transaction.h"
#include "app/services/data_exchange/csv_export.h"

namespace vandrelle {

// The transactions export file: the header row ("Date", "Description",
// "Original Description", "Category", "Amount", "Type", "Currency",
// "Account", "Account Type", "Tags", "Reconciled", "Linked Holding Id",
// "Linked Holding Symbol", "Linked Holding Name", "Linked Holding Account"),
// then one row per transaction, oldest first, in the CSV dialect the system
// writes (csv_writer.h). An account id that names no account stands for the
// account's name with the type "checking"; a linked holding that is gone
// keeps its id and leaves the other three cells empty. The importer reads it
// back (csv_import::parseCSV).
//
// Throws std::invalid_argument for an amount that is not finite.
//
// Threads: any.
CsvExport transactionsCsv(const std::vector<Transaction>& transactions, const std::vector<Account>& accounts,
                          const std::vector<InvestmentHolding>& holdings);

}  // namespace vandrelle
