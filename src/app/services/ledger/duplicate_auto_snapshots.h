#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vandrelle {

// The ids of the automatic snapshot rows that repeat an owner's month: of
// each owner and month, every "auto" row but the first in `rows`' order.
// Manual rows are never counted, so a month with one manual and one automatic
// row keeps both. `ownerOf` gives a row's owner (account or holding id).
//
// Threads: any.
template <class Row, class OwnerOf>
std::vector<std::string> surplusAutoSnapshotIds(const std::vector<Row>& rows, OwnerOf ownerOf) {
  std::map<std::pair<std::string, std::string>, int> seen;
  std::vector<std::string> surplus;
  for (const Row& row : rows) {
    if (row.source != "auto") continue;
    if (seen[{ownerOf(row), row.month}]++ > 0) surplus.push_back(row.id);
  }
  return surplus;
}

}  // namespace vandrelle
