#pragma once

#include <string>
#include <vector>

#include "platform/sql/sql_value.h"

namespace vandrelle {

// The columns that one write sets, in column order: column SQL name and the
// value to bind (NULL included).
struct ColumnValue {
  std::string column;
  SqlValue value;

  bool operator==(const ColumnValue&) const = default;
};
using ColumnValues = std::vector<ColumnValue>;

}  // namespace vandrelle
