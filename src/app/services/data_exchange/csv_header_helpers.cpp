/*
 * Normalises header cells into the form in which aliases are written, finds a column by substring
 * containment, and reads a trimmed cell with out-of-range columns treated as empty.
 */
#include "app/services/data_exchange/csv_header_helpers.h"

#include <algorithm>

#include "platform/text/ascii.h"
#include "platform/text/lower_case.h"

namespace vandrelle {

std::string normalizeHeader(std::string_view cell) {
  const std::string lowered = toLowerCase(trimAsciiSpace(cell));
  std::string out;
  out.reserve(lowered.size());
  // Only white-space runs are collapsed, so "date _x" gives "date  x", with two spaces.
  bool inSpace = false;  // "_" becomes a space only after the runs are joined
  for (char c : lowered) {
    if (isAsciiSpace(c) && inSpace) continue;
    inSpace = isAsciiSpace(c);
    out += inSpace || c == '_' ? ' ' : c;
  }
  return out;
}

std::vector<std::string> normalizeHeaders(CsvRecord header) {
  std::vector<std::string> headers;
  headers.reserve(header.size());
  for (const std::string_view cell : header) headers.push_back(normalizeHeader(cell));
  return headers;
}

bool headerContainsAlias(std::string_view header, std::span<const std::string_view> aliases) {
  // Plain substring search: "date" matches "booking date" and also "update".
  return std::any_of(aliases.begin(), aliases.end(),
                     [&](std::string_view alias) { return header.find(alias) != std::string_view::npos; });
}

int findHeaderIndex(std::span<const std::string> headers, std::span<const std::string_view> aliases) {
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (headerContainsAlias(headers[i], aliases)) return static_cast<int>(i);
  }
  return -1;
}

std::string_view readCell(CsvRecord row, int column) {
  // A negative or out-of-range column gives the empty view, so the -1 from a column search can be
  // passed as it is.
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
  return trimAsciiSpace(row[static_cast<std::size_t>(column)]);
}

}  // namespace vandrelle
