/*
 * Runs the holdings file step through the shared picker, then parseHoldingsCSV on the picked text.
 */
#include "app/services/exchange/csv_import_service.h"

#include "app/services/exchange/picked_csv_import.h"

namespace vandrelle {

Task<std::optional<CsvHoldingImportResult>> CsvImportService::importHoldingsFromFile(const PageContext& context) {
  return importPickedCsv<CsvHoldingImportResult>(context, parseHoldingsCSV);
}

}  // namespace vandrelle
