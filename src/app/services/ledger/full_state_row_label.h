#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "app/database/table_definition.h"

namespace vandrelle {

// How errors of the full-state document name one row: the table, its place
// in the document's list (from 1) and its key members as far as they are
// there, e.g. `transactions row 2 (id "t-17")`. Texts that are not valid
// UTF-8 show with U+FFFD in place of the bad bytes.
//
// Threads: any.
std::string fullStateRowLabel(const TableDefinition& table, std::size_t index, const nlohmann::ordered_json& row);

}  // namespace vandrelle
