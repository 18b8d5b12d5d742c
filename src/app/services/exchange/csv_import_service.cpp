#include "app/services/exchange/csv_import_service.h"

#include "app/services/exchange/file_dialog_flow.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {

Task<std::optional<std::string>> CsvImportService::pickCsvContent(const PageContext& context) {
  return file_dialog_flow::pickText(context, "csv");
}

Task<std::optional<CsvTransactionImportResult>> CsvImportService::importFromFile(const PageContext& context) {
  using Read = std::optional<CsvTransactionImportResult>;
  Task<Read>::Promise read;
  const auto fail = [read](std::exception_ptr error) { read.setException(error); };
  pickCsvContent(context).then(
      [read, fail](std::optional<std::string> text) {
        if (!text || trimWhiteSpace(*text).empty()) {
          read.setValue(Read());
          return;
        }
        parseCSV(std::move(*text)).then([read](CsvTransactionImportResult result) { read.setValue(Read(std::move(result))); },
                                        fail);
      },
      fail);
  return read.task();
}

}  // namespace vandrelle
