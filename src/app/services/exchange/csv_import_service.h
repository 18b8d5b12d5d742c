#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/services/exchange/csv_holding_import_result.h"
#include "app/services/exchange/csv_transaction_import_result.h"
#include "platform/async/task.h"

namespace vandrelle {

class PageContext;

// The CSV importers: the file step (the user picks a file, the service reads
// it), reading a file of transactions into new records, and writing what
// was read.
//
// Nothing is half imported: reading a file only reads the store, and the
// write step makes every change of an import in one database transaction.
//
// Threads: the file steps (importFromFile, pickCsvContent) on the main loop
// only; the rest from any thread, their work runs off the main loop.
class CsvImportService {
 public:
  CsvImportService() = delete;

  // The text of the file the user picks (any type; the in-app browser, when
  // the desktop's chooser cannot be reached, lists ".csv" files), or nullopt
  // when cancelled; fails on any other failure, bytes that are not UTF-8
  // text among them.
  static Task<std::optional<std::string>> pickCsvContent(const PageContext& context);

  // Transactions import.
  // pickCsvContent, then parseCSV of the text; nullopt when the user
  // cancelled or the text is only white space.
  static Task<std::optional<CsvTransactionImportResult>> importFromFile(const PageContext& context);
  // Reads a file of bank-style rows (transaction_row_reader.h) against the
  // store as it is when the call is made: its accounts, holdings, stored
  // transactions and the user's keyword rules. Writes nothing. A text of
  // fewer than two rows gives the empty result. Fails when the store fails,
  // and for a date cell that counts milliseconds beyond the dates an import
  // reads.
  static Task<CsvTransactionImportResult> parseCSV(std::string text);
  // Writes a read result in one database transaction: creates and retypes
  // its accounts, inserts its transactions (each account's balance and every
  // linked holding's timeline follow) and, when it has any, links the stored
  // transactions whose pending holding link now finds its holding; then,
  // once committed, stores its keyword rules when there are any. Gives the
  // number of transactions linked. On failure before the commit, every table
  // and preference stays as it was.
  static Task<int> saveImport(CsvTransactionImportResult result);

  // The text by which a row is recognised as already imported: the date,
  // the description lower-cased with each run of white space one space and
  // no space at either end, the amount with two decimals, the direction and
  // the account id, joined by "|" ("2024-03-05|coop lombardia|12.50|false|<id>").
  static std::string transactionKey(std::string_view accountId, std::string_view dateText,
                                    std::string_view description, bool isIncome, double amount);
  // A holding's symbol, name or account name in the form links compare
  // (holdingLinkKey, pending_holding_links.h).
  static std::string normalizeLinkKey(std::string_view text);

  // Holdings import (holdings_csv_import.cpp, holdings_import_from_file.cpp).
  // The file the user picks, imported; nullopt when the dialog was cancelled
  // or the text is empty after trimming. Fails as pickCsvContent and
  // parseHoldingsCSV do.
  static Task<std::optional<CsvHoldingImportResult>> importHoldingsFromFile(const PageContext& context);
  // Merges the text of a holdings file into the store as one ledger job
  // inside one database transaction (HoldingImportReader,
  // applyHoldingImport): a text of fewer than two rows gives every count 0,
  // and any failure rolls everything back and fails the task. Like every
  // ledger write it runs again when balances need rates not yet fetched,
  // keeping nothing of the store between attempts. No price is looked up.
  static Task<CsvHoldingImportResult> parseHoldingsCSV(std::string text);
};

}  // namespace vandrelle
