#pragma once

#include <string>
#include <vector>

#include "platform/csv/csv_table.h"

namespace vandrelle::testkit {

using DecodedRows = std::vector<std::vector<std::string>>;

// The cells of a table as owned texts, to compare with expected rows.
inline DecodedRows decodedRows(const CsvTable& table) {
  DecodedRows rows;
  for (std::size_t r = 0; r < table.size(); ++r) rows.emplace_back(table[r].begin(), table[r].end());
  return rows;
}

}  // namespace vandrelle::testkit
