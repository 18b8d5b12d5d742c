/*
 * Writes CSV one field at a time. Each field call places its separator through beginField, endRow
 * closes a row, and take hands over the text and resets the writer for reuse.
 */
#include "platform/csv/csv_writer.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/format/shortest_number.h"

namespace vandrelle {
namespace {

bool isQuotedCharacter(char c) { return c == ',' || c == '\n' || c == '\r' || c == '"'; }

bool needsQuotes(std::string_view text) {
  // An empty text is written as nothing, the same as an empty cell.
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ') return true;
  // One pass over the text: find_first_of would search the set once per character.
  for (const char c : text)
    if (isQuotedCharacter(c)) return true;
  return false;
}

void appendField(std::string& out, std::string_view text) {
  if (!needsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    // a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void CsvWriter::beginField() {
  if (!rowStarted_) {
    // The line break comes before each later row's first field, so the last row ends without one.
    if (row_ > 0) out_ += '\n';
    rowStarted_ = true;
  }
  if (column_ > 0) out_ += ',';
  ++column_;
}

void CsvWriter::text(std::string_view text) {
  beginField();
  appendField(out_, text);
}

void CsvWriter::number(double value) {
  // The check runs before beginField, so a failing cell writes no separator and column_ + 1 is the
  // column it would have taken.
  if (!std::isfinite(value)) {
    throw std::invalid_argument("CSV row " + std::to_string(row_ + 1) + ", column " + std::to_string(column_ + 1) +
                                ": the number is not finite and has no text");
  }
  beginField();
  appendShortest(out_, value);
}

void CsvWriter::empty() { beginField(); }

void CsvWriter::cell(const CsvCell& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) return this->text(*text);
  if (const auto* value = std::get_if<double>(&cell)) return number(*value);
  empty();
}

void CsvWriter::endRow() {
  // A row with no fields still gets its line break here, so it stays an empty line in the text;
  // the first row needs none.
  if (!rowStarted_ && row_ > 0) out_ += '\n';
  ++row_;
  column_ = 0;
  rowStarted_ = false;
}

std::string CsvWriter::take() {
  row_ = 0;
  column_ = 0;
  rowStarted_ = false;
  // Any reserved capacity leaves with the text.
  return std::exchange(out_, {});
}

std::string encodeCsv(const std::vector<CsvRow>& rows) {
  CsvWriter writer;
  for (const auto& row : rows) {
    for (const auto& cell : row) writer.cell(cell);
    writer.endRow();
  }
  return writer.take();
}

}  // namespace vandrelle
