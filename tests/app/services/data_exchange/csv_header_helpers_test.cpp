/*
 * Checks the header helpers used by the CSV import: normalizeHeader turns a header cell into a
 * comparable key, findHeaderIndex picks a column by alias, and readCell reads one cell of a row
 * that decodeCsv produced. Each test walks a table of cases and reports the input of any case that
 * fails.
 */
#include "app/services/data_exchange/csv_header_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/csv/csv_reader.h"

namespace vandrelle {
namespace {

// A raw header cell and the text normalizeHeader should give for it. The cases show that tabs and
// underscores become spaces, runs of whitespace are joined, and non-ASCII capitals are
// lower-cased. An underscore turns into a space only after joining, so "a _ b" keeps three spaces
// and "__x" keeps its two leading ones.
struct NormalizeCase {
  const char* cell;
  const char* header;
};

const NormalizeCase kNormalizeCases[] = {
    {"Booking_Date", "booking date"},
    {"  Value   Date \t", "value date"},
    {"Account\tType", "account type"},
    {"AMOUNT", "amount"},
    {"Città", "città"},
    {"ÉPARGNE", "épargne"},
    {"a _ b", "a   b"},  // "_" becomes a space after the runs are joined
    {"__x", "  x"},
    {"", ""},
};

TEST(CsvHeaderHelpers, NormalizeHeaderTrimsLowerCasesAndJoinsSpaces) {
  for (const auto& c : kNormalizeCases) EXPECT_EQ(c.header, normalizeHeader(c.cell)) << c.cell;
}

struct FindCase {
  std::vector<std::string> headers;
  std::vector<std::string_view> aliases;
  int index;
};

// The result is the index of the header, not of the alias. With "value" and "amount" in either
// order, "value date" at 1 beats "amount" at 2. An alias found inside a longer header counts, so
// "account type" at 0 beats the exact "type" at 1. No match, or no headers at all, gives -1.
TEST(CsvHeaderHelpers, FindHeaderIndexTakesTheLeftmostHeaderHoldingAnAlias) {
  const std::vector<FindCase> cases = {
      {{"date", "description", "amount"}, {"amount"}, 2},
      {{"account type", "type"}, {"type"}, 0},
      {{"booking date", "value date", "amount"}, {"value", "amount"}, 1},
      {{"booking date", "value date", "amount"}, {"amount", "value"}, 1},
      {{"x", "y"}, {"date"}, -1},
      {{}, {"date"}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.index, findHeaderIndex(c.headers, c.aliases)) << c.headers.size();
}

TEST(CsvHeaderHelpers, ReadCellTrimsAndGivesEmptyTextOutsideTheRow) {
  // The quotes keep the comma and the spaces inside the first cell, and readCell trims the spaces.
  // The trailing comma gives an empty third cell. Column 3, -1 and 99 fall outside the row, and
  // each of them reads as empty text.
  const CsvTable table = decodeCsv("\"  12,50 \",Coffee,");
  const CsvRecord row = table.front();
  const struct {
    int column;
    std::string_view text;
  } cases[] = {{0, "12,50"}, {1, "Coffee"}, {2, ""}, {3, ""}, {-1, ""}, {99, ""}};
  for (const auto& c : cases) EXPECT_EQ(c.text, readCell(row, c.column)) << c.column;
}

}  // namespace
}  // namespace vandrelle
