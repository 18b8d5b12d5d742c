#include "app/services/exchange/csv_import_service.h"

#include <utility>

#include "app/services/exchange/holdings_csv_import.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {

Task<std::optional<CsvHoldingImportResult>> CsvImportService::importHoldingsFromFile(const PageContext& context) {
  Task<std::optional<CsvHoldingImportResult>>::Promise imported;
  pickCsvContent(context).then(
      [imported](std::optional<std::string> text) {
        if (!text || trimWhiteSpace(*text).empty()) {
          imported.setValue(std::nullopt);
          return;
        }
        parseHoldingsCSV(std::move(*text))
            .then([imported](CsvHoldingImportResult result) { imported.setValue(std::optional(result)); },
                  [imported](std::exception_ptr error) { imported.setException(error); });
      },
      [imported](std::exception_ptr error) { imported.setException(error); });
  return imported.task();
}

Task<CsvHoldingImportResult> CsvImportService::parseHoldingsCSV(std::string text) {
  return importHoldingsCsv(std::move(text));
}

}  // namespace vandrelle
