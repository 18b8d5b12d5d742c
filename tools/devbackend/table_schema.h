#pragma once

#include <string>
#include <vector>

namespace vandrelle::devbackend {

// How a column's JSON values are checked and kept.
enum class ColumnType {
  text,        // a JSON string
  real,        // a JSON number, kept as REAL
  flag,        // a JSON boolean, kept as 0 or 1
  jsonObject,  // a JSON object, kept as its text
};

struct TableColumn {
  std::string name;
  ColumnType type;
};

// One table of the REST API: its columns (the key columns first) and the
// unique key that upserts resolve conflicts on. Every table carries the
// owner's `user_id`.
struct TableSchema {
  std::string name;
  std::vector<std::string> key;
  std::vector<TableColumn> columns;

  // The column named `name`, or nullptr.
  const TableColumn* column(const std::string& name) const;
};

// The fixed list of tables; SQL names tables and columns only from here.
const std::vector<TableSchema>& tableSchemas();
// The table named `name`, or nullptr.
const TableSchema* findTableSchema(const std::string& name);
// CREATE TABLE IF NOT EXISTS statements of every table in the list.
std::string tableDefinitions();

}  // namespace vandrelle::devbackend
