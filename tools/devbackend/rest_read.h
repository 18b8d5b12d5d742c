#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/devbackend/dev_store.h"
#include "tools/devbackend/page_cursors.h"
#include "tools/devbackend/table_schema.h"

namespace vandrelle::devbackend {

// A table read as its query asks for it: `select` (a list of columns or
// "*"), filters `<column>=eq.<value>`, `order` (`<column>[.asc|.desc]`, a
// list), `offset` and `limit`. Every name is checked against the table.
struct RestRead {
  struct Sort {
    const TableColumn* column;
    bool ascending;
  };

  std::vector<const TableColumn*> columns;
  std::vector<std::pair<const TableColumn*, nlohmann::json>> filters;
  std::vector<Sort> order;
  std::optional<std::int64_t> offset;
  std::optional<std::int64_t> limit;
};

// Throws ApiFailure: 42703 naming an unknown column, PGRST100 for a query it
// cannot read, 22P02 for a filter value of the wrong type.
RestRead parseRestRead(const TableSchema& table, const httplib::Params& params);

// The rows of `ownerId` that the read selects, as the text of a JSON array in
// a stable order: the asked order, then the table's key; each row an object
// of the selected columns, keys in name order. Written straight from the
// store's rows into one text, since a sync row is tens of megabytes. A page
// read in id order that starts where the last page of the same read ended
// seeks past that page's last id through `cursors`. Inside a store
// transaction.
std::string runRestRead(DevStore& store, PageCursors& cursors, const TableSchema& table, const RestRead& read,
                        const std::string& ownerId);

}  // namespace vandrelle::devbackend
