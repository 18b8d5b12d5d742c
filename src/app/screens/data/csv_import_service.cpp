/*
 * Picks a CSV file through file_dialog_flow, and for each import hands the text to importPickedCsv
 * with the matching parser, so a cancelled pick or a blank text gives nullopt instead of a result.
 */
#include "app/screens/data/csv_import_service.h"

#include "app/screens/data/file_dialog_flow.h"
#include "app/screens/data/picked_csv_import.h"

namespace vandrelle {

Task<std::optional<std::string>> CsvImportService::pickCsvContent(const PageContext& context) {
  return file_dialog_flow::pickText(context, "csv");
}

Task<std::optional<CsvTransactionImportResult>> CsvImportService::importFromFile(const PageContext& context) {
  return importPickedCsv<CsvTransactionImportResult>(context, [](std::string text) { return parseCSV(std::move(text)); });
}

Task<std::optional<CsvHoldingImportResult>> CsvImportService::importHoldingsFromFile(const PageContext& context) {
  return importPickedCsv<CsvHoldingImportResult>(context, [](std::string text) { return parseHoldingsCSV(std::move(text)); });
}

}  // namespace vandrelle
