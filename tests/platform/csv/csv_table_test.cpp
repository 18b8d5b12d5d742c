/*
 * Checks CsvTable's indexed access. Records keep their order, and a CsvRecord gives string_view
 * cells both by index and by iteration. Blank or bare-delimiter records that were dropped leave no
 * gaps.
 */
#include "platform/csv/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/csv/csv_reader.h"

namespace vandrelle {
namespace {

TEST(CsvTable, RecordsGiveTheirCellsByIndexAndInOrder) {
  // The blank line and the ,, record are dropped, which leaves three records, and the last of them
  // has a single cell.
  const CsvTable table = decodeCsv("Date,\"Pay\"\"ee\",Amount\n\n2024-01-02,\"a,b\",\n,,\nx");
  ASSERT_EQ(3u, table.size());
  const std::vector<std::vector<std::string_view>> expected = {
      {"Date", "Pay\"ee", "Amount"}, {"2024-01-02", "a,b", ""}, {"x"}};
  for (std::size_t r = 0; r < table.size(); ++r) {
    const CsvRecord record = table[r];
    ASSERT_EQ(expected[r].size(), record.size()) << r;
    EXPECT_FALSE(record.empty()) << r;
    for (std::size_t c = 0; c < record.size(); ++c) EXPECT_EQ(expected[r][c], record[c]) << r << ", " << c;
    EXPECT_EQ(expected[r], std::vector<std::string_view>(record.begin(), record.end())) << r;
  }
}

TEST(CsvTable, HasNoRecordsWhenEmpty) {
  EXPECT_TRUE(CsvTable().empty());
  EXPECT_EQ(0u, CsvTable().size());
  EXPECT_TRUE(decodeCsv("\n,\r\n").empty());
}

}  // namespace
}  // namespace vandrelle
