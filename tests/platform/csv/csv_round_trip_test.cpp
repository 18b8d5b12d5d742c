/*
 * Property test: rows of random cells, built from pieces that need quoting, line breaks and
 * multi-byte UTF-8, are encoded with encodeCsv and must decode with decodeCsv to the same rows.
 * Fixed seeds make every run, and every failure, repeat exactly.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/csv/csv_reader.h"
#include "platform/csv/csv_writer.h"
#include "tests/platform/csv/decoded_rows.h"

namespace vandrelle {
namespace {

using Row = std::vector<std::string>;

// Pieces a cell is made of: what needs quoting, what does not, and UTF-8.
const std::vector<std::string_view> kCommonPieces = {
    "a", "Z", "7", ".", "-", ",", "\"", "\"\"", " ", "  ", "\n", "\r", "\r\n", "é", "€", "日本", "ß",
};
// These are added only for the second test. Cells holding them could sway delimiter detection, so
// that test pins the delimiter with a sep=, line.
const std::vector<std::string_view> kOtherDelimiters = {";", "\t", "|"};

class RowGenerator {
 public:
  RowGenerator(unsigned seed, bool withOtherDelimiters) : random_(seed) {
    pieces_ = kCommonPieces;
    if (withOtherDelimiters) pieces_.insert(pieces_.end(), kOtherDelimiters.begin(), kOtherDelimiters.end());
  }

  std::vector<Row> rows(int count) {
    std::vector<Row> out;
    for (int i = 0; i < count; ++i) out.push_back(row());
    return out;
  }

 private:
  Row row() {
    // One to six cells, each of zero to five pieces, so empty cells and empty texts occur often.
    Row cells(std::uniform_int_distribution<std::size_t>(1, 6)(random_));
    for (auto& cell : cells) cell = text(std::uniform_int_distribution<int>(0, 5)(random_));
    if (cells.front().empty()) cells.front() = "x";  // an all-empty record is dropped on reading
    return cells;
  }

  std::string text(int pieces) {
    std::string out;
    // pieces_ is never empty, so size() - 1 is a valid upper bound.
    std::uniform_int_distribution<std::size_t> pick(0, pieces_.size() - 1);
    for (int i = 0; i < pieces; ++i) out += pieces_[pick(random_)];
    return out;
  }

  std::mt19937 random_;
  std::vector<std::string_view> pieces_;
};

// Copies each string row into a CsvRow, since encodeCsv takes cells rather than plain texts.
std::vector<CsvRow> asCells(const std::vector<Row>& rows) {
  std::vector<CsvRow> cells;
  for (const auto& row : rows) cells.emplace_back(row.begin(), row.end());
  return cells;
}

TEST(CsvRoundTrip, GeneratedRowsReadBackEqual) {
  RowGenerator generator(20240305, false);
  for (int file = 0; file < 200; ++file) {
    const auto rows = generator.rows(12);
    const std::string text = encodeCsv(asCells(rows));
    ASSERT_EQ(rows, testkit::decodedRows(decodeCsv(text))) << text;
  }
}

TEST(CsvRoundTrip, RowsHoldingOtherDelimitersReadBackUnderASepLine) {
  RowGenerator generator(7, true);
  for (int file = 0; file < 200; ++file) {
    const auto rows = generator.rows(12);
    const std::string text = "sep=,\n" + encodeCsv(asCells(rows));
    ASSERT_EQ(rows, testkit::decodedRows(decodeCsv(text))) << text;
  }
}

}  // namespace
}  // namespace vandrelle
