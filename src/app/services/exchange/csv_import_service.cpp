/*
 * Ties the transactions file step to the shared flow: the file dialog picks CSV text, then
 * parseCSV reads what was picked.
 */
#include "app/services/exchange/csv_import_service.h"

#include "app/services/exchange/file_dialog_flow.h"
#include "app/services/exchange/picked_csv_import.h"

namespace vandrelle {

Task<std::optional<std::string>> CsvImportService::pickCsvContent(const PageContext& context) {
  return file_dialog_flow::pickText(context, "csv");
}

Task<std::optional<CsvTransactionImportResult>> CsvImportService::importFromFile(const PageContext& context) {
  return importPickedCsv<CsvTransactionImportResult>(context, parseCSV);
}

}  // namespace vandrelle
