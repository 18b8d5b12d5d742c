#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/services/data_exchange/csv_import.h"
#include "platform/async/task.h"

namespace vandrelle {

class PageContext;

// The CSV importers as the data actions use them: the file step (the user
// picks a file, the service reads it) and, forwarded to the engine's
// csv_import functions, reading a text into new records and writing what
// was read.
//
// Threads: the file steps (importFromFile, pickCsvContent,
// importHoldingsFromFile) on the main loop only; the rest from any thread.
class CsvImportService {
 public:
  CsvImportService() = delete;

  // The text of the file the user picks (any type; the in-app browser, when
  // the desktop's chooser cannot be reached, lists ".csv" files), or nullopt
  // when cancelled; fails on any other failure, bytes that are not UTF-8
  // text among them.
  static Task<std::optional<std::string>> pickCsvContent(const PageContext& context);

  // pickCsvContent, then parseCSV of the text; nullopt when the user
  // cancelled or the text is only white space.
  static Task<std::optional<CsvTransactionImportResult>> importFromFile(const PageContext& context);
  static Task<CsvTransactionImportResult> parseCSV(std::string text) { return csv_import::parseCSV(std::move(text)); }
  static Task<int> saveImport(CsvTransactionImportResult result, RowProgress progress = {}) {
    return csv_import::saveImport(std::move(result), std::move(progress));
  }
  static std::string transactionKey(std::string_view accountId, std::string_view dateText,
                                    std::string_view description, bool isIncome, double amount) {
    return csv_import::transactionKey(accountId, dateText, description, isIncome, amount);
  }
  static std::string normalizeLinkKey(std::string_view text) { return csv_import::normalizeLinkKey(text); }

  // The file the user picks, imported as holdings; nullopt when the dialog
  // was cancelled or the text is empty after trimming. Fails as
  // pickCsvContent and parseHoldingsCSV do.
  static Task<std::optional<CsvHoldingImportResult>> importHoldingsFromFile(const PageContext& context);
  static Task<CsvHoldingImportResult> parseHoldingsCSV(std::string text, RowProgress progress = {}) {
    return csv_import::parseHoldingsCSV(std::move(text), std::move(progress));
  }
};

}  // namespace vandrelle
