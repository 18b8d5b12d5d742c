/*
 * Names a row for full-state errors: table, 1-based position, then any primary-key members the row
 * has, dumped as JSON.
 */
#include "app/services/ledger/full_state_row_label.h"

namespace vandrelle {

std::string fullStateRowLabel(const TableDefinition& table, std::size_t index, const nlohmann::ordered_json& row) {
  std::string label = table.name() + " row " + std::to_string(index + 1);
  if (!row.is_object()) return label;
  std::string key;
  for (const Column* column : table.primaryKey()) {
    const auto found = row.find(column->getter());
    // Absent key members are skipped; with none found, no parentheses are added.
    if (found == row.end()) continue;
    key += (key.empty() ? "" : ", ") + column->getter() + " " +
           found->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  return key.empty() ? label : label + " (" + key + ")";
}

}  // namespace vandrelle
