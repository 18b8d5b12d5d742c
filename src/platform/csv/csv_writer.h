#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vandrelle {

// One cell of a file the system writes: empty, a text, or a number.
using CsvCell = std::variant<std::monostate, std::string, double>;
using CsvRow = std::vector<CsvCell>;

// CSV text written a cell at a time, in the dialect the system writes:
// fields separated by ",", rows by "\n", no line break after the last row, no
// byte-order mark; no rows give the empty text. Texts are written as they
// are, numbers by formatShortest (100.0, 0.1, 1e+21). A field that holds a
// comma, a line feed, a carriage return or a double quote, or that begins or
// ends with a space, is enclosed in double quotes with each inner double
// quote doubled; every other field is bare.
//
// `number` throws std::invalid_argument naming the row and column (both from
// 1) of a number that is not finite: such a value has no text that reads back.
//
// Threads: one writer per thread.
class CsvWriter {
 public:
  CsvWriter() = default;
  // A writer whose text has room for `expectedBytes` before it grows.
  explicit CsvWriter(std::size_t expectedBytes) { out_.reserve(expectedBytes); }

  void text(std::string_view text);
  void number(double value);
  void empty();
  void cell(const CsvCell& cell);
  void endRow();
  // The text written so far; the writer is empty afterwards.
  std::string take();

 private:
  // Writes the separator that comes before the next field.
  void beginField();

  std::string out_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool rowStarted_ = false;
};

// The rows as CSV text, written as CsvWriter writes them.
//
// Threads: any.
std::string encodeCsv(const std::vector<CsvRow>& rows);

}  // namespace vandrelle
