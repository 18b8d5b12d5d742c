#pragma once

#include <optional>
#include <string>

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
};

}  // namespace vandrelle
