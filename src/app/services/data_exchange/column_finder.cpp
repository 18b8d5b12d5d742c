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
  return -1;
}

}  // namespace

std::vector<int> findColumns(std::span<const std::string> headers, std::span<const ColumnRole> roles) {
  std::vector<int> columns;
  std::vector<bool> takenByName(headers.size(), false);
  for (const ColumnRole& role : roles) {
    columns.push_back(leftmostHeader(headers, [&](std::size_t i) {
      return std::find(role.aliases.begin(), role.aliases.end(), headers[i]) != role.aliases.end();
    }));
    if (columns.back() >= 0) takenByName[static_cast<std::size_t>(columns.back())] = true;
  }
  for (std::size_t r = 0; r < roles.size(); ++r) {
    if (columns[r] >= 0) continue;
    columns[r] = leftmostHeader(
        headers, [&](std::size_t i) { return !takenByName[i] && headerContainsAlias(headers[i], roles[r].aliases); });
  }
  return columns;
}

}  // namespace vandrelle
