#pragma once

#include <vector>

#include "app/models/account.h"
#include "app/models/transaction.h"
#include "app/services/data_exchange/categorization_service.h"
#include "app/services/data_exchange/imported_transactions.h"

namespace vandrelle {

// What reading a transactions file found, before anything is written: the
// new transactions with their counts, and the changes the write step makes
// with them (csv_import::saveImport). A value; reading it changes
// nothing.
//
// Threads: any.
struct CsvTransactionImportResult {
  // New transactions, in file order.
  ImportedTransactions transactions;
  // The number of entries in `transactions`.
  int importedCount = 0;
  // Data rows rejected as invalid: no date, no description or no amount.
  int skippedRows = 0;
  // Data rows already stored, or repeating an earlier row of the file.
  int duplicateCount = 0;
  // The number of entries in `accountsToCreate`.
  int accountsCreated = 0;
  // Rows whose category came from the keyword rules because the file gave none.
  int autoCategorizedCount = 0;

  // Accounts the file names that the store lacks, in the order first named,
  // with the type of their last row that named one.
  std::vector<Account> accountsToCreate;
  // The ids of the accounts of `accountsToCreate` whose type a type cell
  // named: should another write store an account of that name before this
  // one, it is retyped only then.
  std::vector<std::string> accountsWithNamedType;
  // Stored accounts whose type the file changes, with the new type.
  std::vector<Account> accountsToRetype;
  // The user's keyword rules with what this file taught; stored by the write
  // step when not empty.
  CategoryRules rulesToStore;
};

}  // namespace vandrelle
