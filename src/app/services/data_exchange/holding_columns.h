#pragma once

#include <span>
#include <string>

#include "app/services/data_exchange/column_finder.h"

namespace vandrelle {

// The columns of a holdings file; -1 where the file has none (readCell then
// gives the empty text). No role has a default column.
struct HoldingColumns {
  int date = -1;
  int ticker = -1;
  int isin = -1;
  int name = -1;
  int assetClass = -1;
  int units = -1;
  int price = -1;
  int marketValue = -1;
  int currency = -1;
  int rate = -1;
  int ratePeriod = -1;
  int account = -1;
  int accountType = -1;
  int source = -1;

  bool operator==(const HoldingColumns&) const = default;
};

// The columns named by a header row of normalised headers (findColumns,
// column_finder.h, over the holding roles).
//
// Threads: any.
HoldingColumns findHoldingColumns(std::span<const std::string> headers);

// The roles and their aliases, in the order of the members of HoldingColumns.
std::span<const ColumnRole> holdingColumnRoles();

}  // namespace vandrelle
