#include "platform/csv/csv_writer.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "platform/format/shortest_number.h"

namespace vandrelle {
namespace {

bool needsQuotes(std::string_view text) {
  if (text.empty()) return false;
  return text.find_first_of(",\n\r\"") != std::string_view::npos || text.front() == ' ' || text.back() == ' ';
}

void appendField(std::string& out, std::string_view text) {
  if (!needsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string numberText(double value, std::size_t row, std::size_t column) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument("CSV row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                                ": the number is not finite and has no text");
  }
  return formatShortest(value);
}

}  // namespace

std::string encodeCsv(const std::vector<CsvRow>& rows) {
  std::string out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += '\n';
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) out += ',';
      const CsvCell& cell = rows[r][c];
      if (const auto* text = std::get_if<std::string>(&cell)) appendField(out, *text);
      if (const auto* number = std::get_if<double>(&cell)) out += numberText(*number, r, c);
    }
  }
  return out;
}

}  // namespace vandrelle
