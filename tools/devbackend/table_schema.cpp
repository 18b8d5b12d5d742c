/*
 * Holds the fixed list of table schemas the dev backend serves and turns it into SQLite CREATE
 * TABLE statements. The list is built once, on first use, into a function-local static. The
 * TableSchema and TableColumn pointers returned by findTableSchema and TableSchema::column
 * therefore stay valid for the rest of the program. Lookups are linear scans by exact name.
 */
#include "tools/devbackend/table_schema.h"

namespace vandrelle::devbackend {
namespace {

using enum ColumnType;

// The rows the per-table sync sends, keyed by (user_id, id); the sync row is
// one per user, its payload stored last: SQLite reads a record's columns in
// order, so a read of the hash and stamp then stops before the document's
// overflow pages (tens of megabytes) instead of walking them.
std::vector<TableSchema> makeSchemas() {
  // The column order here is both the SQL column order and the order inserts send values in.
  // user_id leads every table and is part of every key.
  return {
      {"user_sync_state", {"user_id"},
       {{"user_id", text}, {"payload_hash", text}, {"updated_at", text}, {"payload", text}}},
      {"accounts", {"user_id", "id"},
       {{"user_id", text}, {"id", text}, {"name", text}, {"type", text}, {"balance", real}, {"currency", text},
        {"institution", text}, {"last_synced", text}, {"asset_class", text}, {"region", text},
        {"country_code", text}, {"target_allocation_pct", real}}},
      {"investment_holdings", {"user_id", "id"},
       {{"user_id", text}, {"id", text}, {"account_id", text}, {"symbol", text}, {"name", text},
        {"asset_class", text}, {"region", text}, {"country_code", text}, {"sector", text}, {"units", real},
        {"price", real}, {"currency", text}, {"cost_basis", real}, {"appreciation_rate", real},
        {"last_updated", text}, {"acquisition_date", text}}},
      {"account_snapshots", {"user_id", "id"},
       {{"user_id", text}, {"id", text}, {"account_id", text}, {"month", text}, {"balance", real},
        {"currency", text}, {"source", text}}},
      {"holding_snapshots", {"user_id", "id"},
       {{"user_id", text}, {"id", text}, {"holding_id", text}, {"month", text}, {"units", real},
        {"price_per_unit", real}, {"currency", text}, {"source", text}}},
      {"transactions", {"user_id", "id"},
       {{"user_id", text}, {"id", text}, {"account_id", text}, {"amount", real}, {"date", text},
        {"description", text}, {"category", text}, {"is_income", flag}, {"currency", text},
        {"original_description", text}, {"is_reconciled", flag}, {"receipt_path", text}, {"tags", text},
        {"metadata", jsonObject}, {"linked_holding_id", text}}},
  };
}

// Flags are INTEGER columns holding 0 or 1, and JSON objects are TEXT holding their JSON; the
// fallback only serves values outside the enum.
const char* sqlType(ColumnType type) {
  switch (type) {
    case real: return "REAL";
    case flag: return "INTEGER";
    case text:
    case jsonObject: return "TEXT";
  }
  return "TEXT";
}

bool isKey(const TableSchema& table, const std::string& column) {
  for (const auto& key : table.key)
    if (key == column) return true;
  return false;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

// Returns the first column with the exact name, or null for an unknown one.
const TableColumn* TableSchema::column(const std::string& name) const {
  for (const auto& entry : columns)
    if (entry.name == name) return &entry;
  return nullptr;
}

const std::vector<TableSchema>& tableSchemas() {
  // Built once on first call; later calls return the same vector.
  static const std::vector<TableSchema> schemas = makeSchemas();
  return schemas;
}

const TableSchema* findTableSchema(const std::string& name) {
  for (const auto& table : tableSchemas())
    if (table.name == name) return &table;
  return nullptr;
}

std::string tableDefinitions() {
  std::string sql;
  for (const auto& table : tableSchemas()) {
    // IF NOT EXISTS makes a second run on an existing store leave its tables as they are, without
    // adding or changing columns.
    sql += "CREATE TABLE IF NOT EXISTS " + table.name + " (";
    for (const auto& column : table.columns)
      sql += column.name + " " + sqlType(column.type) + (isKey(table, column.name) ? " NOT NULL" : "") + ", ";
    sql += "PRIMARY KEY (" + joined(table.key) + "));\n";
  }
  return sql;
}

}  // namespace vandrelle::devbackend
