#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/models/transaction.h"
#include "app/services/data_exchange/csv_export.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// One transaction as its export row needs it, its texts borrowed: a large
// export reads its rows into these without making a Transaction of each.
struct TransactionCsvRow {
  LocalDateTime date;
  std::string_view description;
  std::string_view originalDescription;  // empty when there is none
  std::string_view category;
  double amount = 0;
  bool isIncome = false;
  std::string_view currency;
  std::string_view accountId;
  std::string_view tags;  // joined by "|"
  bool isReconciled = false;
  std::optional<std::string_view> linkedHoldingId;
};

// The row of `transaction`; its tags joined by "|" are put in `joinedTags`,
// which the row's `tags` views.
TransactionCsvRow transactionCsvRow(const Transaction& transaction, std::string& joinedTags);

// The transactions export file: the header row ("Date", "Description",
// "Original Description", "Category", "Amount", "Type", "Currency",
// "Account", "Account Type", "Tags", "Reconciled", "Linked Holding Id",
// "Linked Holding Symbol", "Linked Holding Name", "Linked Holding Account"),
// then one row per transaction, oldest first (equal dates in the order
// given), in the CSV dialect the system writes (csv_writer.h). An account id
// that names no account stands for the account's name with the type
// "checking"; a linked holding that is gone keeps its id and leaves the other
// three cells empty. The importer reads it back (csv_import::parseCSV).
//
// Throws std::invalid_argument for an amount that is not finite.
//
// Threads: any.
CsvExport transactionsCsv(const std::vector<TransactionCsvRow>& rows, const std::vector<Account>& accounts,
                          const std::vector<InvestmentHolding>& holdings);
CsvExport transactionsCsv(const std::vector<Transaction>& transactions, const std::vector<Account>& accounts,
                          const std::vector<InvestmentHolding>& holdings);

}  // namespace vandrelle
