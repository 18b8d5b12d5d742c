/*
 * Checks requireImportableCsv on tables from decodeCsv. A file exactly at the row, column or
 * cell-size bound passes. One step past a bound, or a cell that is not UTF-8, is refused with
 * std::invalid_argument, and the message names the row and column. The two helpers build files of
 * an exact row count or column count.
 */
#include "app/services/data_exchange/csv_import_bounds.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/csv/csv_reader.h"

namespace vandrelle {
namespace {

// Ends every row, the last one included, with a newline, so the file holds exactly count lines of
// row and no empty trailing record.
std::string repeatedCsvRows(std::size_t count, const std::string& row) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += row + "\n";
  return text;
}

// Gives count cells joined by commas, for example 3 gives "c,c,c".
std::string csvRowOfColumns(std::size_t count) {
  std::string row = "c";
  for (std::size_t i = 1; i < count; ++i) row += ",c";
  return row;
}

struct ImportBoundCase {
  const char* label;
  std::string text;
  const char* error;  // empty when the file is read
};

// There is no header in the row cases, so kMaxImportRows + 1 lines give the 200001 in the message.
// In the other cases the header is row 1, so the first data line is row 2, and column numbers also
// start at 1.
TEST(CsvImportBounds, AFileBeyondARowColumnOrCellBoundOrNotUtf8IsRefusedSayingWhere) {
  const ImportBoundCase cases[] = {
      {"rows at the bound", repeatedCsvRows(kMaxImportRows, "d,1"), ""},
      {"one row more", repeatedCsvRows(kMaxImportRows + 1, "d,1"),
       "The file has 200001 rows; at most 200000 can be imported at once, so split it"},
      {"columns at the bound", "h\n" + csvRowOfColumns(kMaxImportColumns), ""},
      {"one column more", "h\n" + csvRowOfColumns(kMaxImportColumns + 1),
       "Row 2 of the file has 257 columns; at most 256 can be read"},
      {"a cell at the bound", "h,d\n1," + std::string(kMaxImportCellBytes, 'x'), ""},
      {"a quoted cell one byte longer", "h,d\n1,\"" + std::string(kMaxImportCellBytes + 1, 'x') + "\"",
       "Row 2, column 2 of the file holds 10001 characters; at most 10000 can be read"},
      {"a cell that is not UTF-8", "h,d\n1,Caf\xE9\n",
       "Row 2, column 2 of the file is not UTF-8 text; save the file as UTF-8 and try again"},
  };
  // An empty expected error means the table must pass. Otherwise the call must throw
  // std::invalid_argument with exactly the expected text. ADD_FAILURE reports a case that returned
  // instead of throwing.
  for (const auto& c : cases) {
    const auto table = decodeCsv(c.text);
    if (std::string(c.error).empty()) {
      EXPECT_NO_THROW(requireImportableCsv(table)) << c.label;
      continue;
    }
    try {
      requireImportableCsv(table);
      ADD_FAILURE() << c.label << " was read";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(c.error, std::string(error.what())) << c.label;
    }
  }
}

}  // namespace
}  // namespace vandrelle
