#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/services/data_exchange/categorization_session.h"
#include "app/services/data_exchange/csv_transaction_import_result.h"
#include "app/services/data_exchange/date_order.h"
#include "app/services/data_exchange/import_account_book.h"
#include "app/services/data_exchange/row_key_index.h"
#include "app/services/data_exchange/transaction_columns.h"
#include "app/services/data_exchange/transaction_import_basis.h"
#include "platform/csv/csv_table.h"

namespace vandrelle {

// Reads the data rows of one transactions file, in file order, into new
// transactions, against what the store held (TransactionImportBasis). Each
// row, in these steps:
// 1. the date (parseFlexibleDate in the file's date order) and the
//    description; a row without either is skipped;
// 2. the amount: a credit that is not 0 is income, else a debit that is not
//    0 an expense, else the amount column, its direction from the type cell
//    and its sign (transaction_direction.h); all 0 is skipped;
// 3. the account: the account cell, "Imported" when empty (ImportAccountBook:
//    a new one gets the type the account-type cell names, "checking" when it
//    names none, and the currency cell's, "EUR" when it names none; a stored
//    one is retyped only by a cell that names a type). Before the duplicate
//    test, so a duplicate row plans its account as well;
// 4. duplicates: a row whose key is stored, or met earlier in the file;
// 5. the category: a category cell is mapped onto a category and, for a
//    description of 4 or more characters (normalised) and a category other
//    than "Uncategorized", taught as a keyword rule; without one, the
//    session's rules find it (rules taught by this file take no part);
// 6. the currency cell's code, else the account's currency;
// 7. the holding a link names (HoldingLinkIndex), or, when none is found and
//    the row names one, the four pending keys for a later resolution;
// 8. the transaction: a new id, the description also as original
//    description, metadata import_source "csv" and imported_at, not
//    reconciled, no receipt, no tags.
// Tags, the reconciled flag and the original description of a file are not
// read.
//
// Threads: one reader belongs to one thread at a time.
class TransactionRowReader {
 public:
  // Reads the rows of `table`, which the result keeps; `importedAt` is the
  // ISO-8601 time every row's metadata gets.
  TransactionRowReader(std::shared_ptr<const CsvTable> table, const TransactionColumns& columns,
                       DateOrder dateOrder, TransactionImportBasis basis, const CategorizationSession& categories,
                       const CategoryRules& storedRules, std::string importedAt);

  // Reads row `record` of the table.
  void read(std::size_t record);
  // The result of the rows read; the reader is spent.
  CsvTransactionImportResult finish() &&;

 private:
  // Keyword -> category in the order first taught; a later lesson replaces
  // the category in place.
  void learn(std::string keyword, const std::string& category);

  TransactionColumns columns_;
  DateOrder dateOrder_;
  HoldingLinkIndex holdings_;
  std::unordered_set<std::string> storedKeys_;
  RowKeyIndex fileKeys_;  // of the new transactions, by their index
  ImportAccountBook accounts_;
  const CategorizationSession& categories_;
  CategoryRules rules_;
  std::unordered_map<std::string, std::size_t> ruleIndex_;  // keyword -> index in rules_
  std::shared_ptr<const CsvTable> table_;
  CsvTransactionImportResult result_;
};

}  // namespace vandrelle
