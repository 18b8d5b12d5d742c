#pragma once

#include <string>
#include <variant>
#include <vector>

namespace vandrelle {

// One cell of a file the system writes: empty, a text, or a number.
using CsvCell = std::variant<std::monostate, std::string, double>;
using CsvRow = std::vector<CsvCell>;

// The rows as CSV text in the dialect the system writes: fields separated by
// ",", rows by "\n", no line break after the last row, no byte-order mark; no
// rows give the empty text. Texts are written as they are, numbers by
// formatShortest (100.0, 0.1, 1e+21). A field that holds a comma, a line
// feed, a carriage return or a double quote, or that begins or ends with a
// space, is enclosed in double quotes with each inner double quote doubled;
// every other field is bare.
//
// Throws std::invalid_argument naming the row and column (both from 1) of a
// number that is not finite: such a value has no text that reads back.
//
// Threads: any.
std::string encodeCsv(const std::vector<CsvRow>& rows);

}  // namespace vandrelle
