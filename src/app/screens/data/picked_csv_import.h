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
  return CsvImportService::pickCsvContent(context).next(
      [import = std::move(import)](std::optional<std::string> text) {
        if (!text || trimWhiteSpace(*text).empty()) return Task<Picked>::capture([] { return Picked(); });
        return import(std::move(*text)).next([](Result result) { return Picked(std::move(result)); });
      });
}

}  // namespace vandrelle
