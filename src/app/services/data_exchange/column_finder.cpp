#include "app/services/data_exchange/column_finder.h"

#include <algorithm>

#include "app/services/data_exchange/csv_header_helpers.h"

namespace vandrelle {
namespace {

template <class Matches>
int leftmostHeader(std::span<const std::string> headers, Matches matches) {
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (matches(i)) return static_cast<int>(i);
  }
  // -1 when no header satisfies `matches`.
  return -1;
}

}  // namespace

std::vector<int> findColumns(std::span<const std::string> headers, std::span<const ColumnRole> roles) {
  std::vector<int> columns;
  columns.reserve(roles.size());
  for (const ColumnRole& role : roles) {
    // Equality only, against normalised headers, so the aliases must already be in normalised
    // form.
    int column = leftmostHeader(headers, [&](std::size_t i) {
      return std::find(role.aliases.begin(), role.aliases.end(), headers[i]) != role.aliases.end();
    });
    // Containment also accepts equality, but runs only once no header equals an alias.
    if (column < 0) column = findHeaderIndex(headers, role.aliases);
    columns.push_back(column);
  }
  return columns;
}

}  // namespace vandrelle
