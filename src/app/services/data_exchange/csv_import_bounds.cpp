/*
 * Checks in a fixed order: the row count first, then each row's column count, then each cell's
 * length and encoding. It throws on the first failure, naming the row and column counted from 1.
 */
#include "app/services/data_exchange/csv_import_bounds.h"

#include <stdexcept>
#include <string>

#include "platform/text/utf8_validation.h"

namespace vandrelle {

void requireImportableCsv(const CsvTable& table) {
  // The count includes the header row.
  if (table.size() > kMaxImportRows)
    throw std::invalid_argument("The file has " + std::to_string(table.size()) + " rows; at most " +
                                std::to_string(kMaxImportRows) + " can be imported at once, so split it");
  for (std::size_t row = 0; row < table.size(); ++row) {
    const CsvRecord record = table[row];
    if (record.size() > kMaxImportColumns)
      throw std::invalid_argument("Row " + std::to_string(row + 1) + " of the file has " +
                                  std::to_string(record.size()) + " columns; at most " +
                                  std::to_string(kMaxImportColumns) + " can be read");
    for (std::size_t column = 0; column < record.size(); ++column) {
      const std::string place = "Row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
      // The length is checked before UTF-8 validation, so an oversized cell is never scanned.
      if (record[column].size() > kMaxImportCellBytes)
        throw std::invalid_argument(place + " of the file holds " + std::to_string(record[column].size()) +
                                    " characters; at most " + std::to_string(kMaxImportCellBytes) +
                                    " can be read");
      // Any reported offset rejects the cell.
      if (invalidUtf8Offset(record[column]))
        throw std::invalid_argument(place + " of the file is not UTF-8 text; save the file as UTF-8 and try again");
    }
  }
}

}  // namespace vandrelle
