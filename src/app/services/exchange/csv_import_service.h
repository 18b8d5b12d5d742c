#pragma once

#include <optional>
#include <string>

#include "app/services/exchange/csv_holding_import_result.h"
#include "platform/async/task.h"
#include "platform/ui/page_context.h"

namespace vandrelle {

// The CSV importers' file step: the user picks a file, the service reads it.
//
// Threads: main loop only.
class CsvImportService {
 public:
  // The text of the file the user picks (any type; the in-app browser, when
  // the desktop's chooser cannot be reached, lists ".csv" files), or nullopt
  // when cancelled; fails on any other failure, bytes that are not UTF-8
  // text among them.
  static Task<std::optional<std::string>> pickCsvContent(const PageContext& context);

  // Holdings import (holdings_csv_import.h, holdings_import_from_file.cpp).
  // The file the user picks, imported; nullopt when the dialog was cancelled
  // or the text is empty after trimming. Fails as pickCsvContent and
  // parseHoldingsCSV do.
  static Task<std::optional<CsvHoldingImportResult>> importHoldingsFromFile(const PageContext& context);
  // Merges the text into the store in one database transaction
  // (importHoldingsCsv); a failure rolls everything back and fails the task.
  static Task<CsvHoldingImportResult> parseHoldingsCSV(std::string text);
};

}  // namespace vandrelle
