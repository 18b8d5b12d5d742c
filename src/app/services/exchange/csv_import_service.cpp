#include "app/services/exchange/csv_import_service.h"

#include "app/services/exchange/file_dialog_flow.h"

namespace vandrelle {

Task<std::optional<std::string>> CsvImportService::pickCsvContent(const PageContext& context) {
  return file_dialog_flow::pickText(context, "csv");
}

}  // namespace vandrelle
