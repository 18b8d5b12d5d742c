#pragma once

#include <string>

namespace vandrelle {

// An export file's text and the number of its data rows (the header not
// counted), which the closing message names.
struct CsvExport {
  std::string text;
  int rowCount = 0;
};

}  // namespace vandrelle
