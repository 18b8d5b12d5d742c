#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/screens/data/csv_import_service.h"
#include "platform/async/task.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {

// The file step both importers share: the file the user picks
// (CsvImportService::pickCsvContent), handed to `import`; nullopt when the
// dialog was cancelled or the text is only white space. Fails as the pick or
// the import fails.
//
// Threads: main loop only.
template <class Result>
Task<std::optional<Result>> importPickedCsv(const PageContext& context,
                                            std::function<Task<Result>(std::string)> import) {
  using Picked = std::optional<Result>;
  typename Task<Picked>::Promise imported;
  const auto fail = [imported](std::exception_ptr error) { imported.setException(error); };
  CsvImportService::pickCsvContent(context).then(
      [imported, fail, import = std::move(import)](std::optional<std::string> text) {
        if (!text || trimWhiteSpace(*text).empty()) {
          imported.setValue(Picked());
          return;
        }
        import(std::move(*text)).then([imported](Result result) { imported.setValue(Picked(std::move(result))); },
                                      fail);
      },
      fail);
  return imported.task();
}

}  // namespace vandrelle
