#pragma once

#include <string>
#include <vector>

#include "app/database/table_definition.h"

namespace vandrelle {

// The schema version that this build writes and expects: SQLite's
// user_version header field. 0 means a file without schema.
inline constexpr int kSchemaVersion = 11;

// The ten tables in the order in which a new database creates them.
const std::vector<const TableDefinition*>& schemaTables();

// The six index statements, in the order in which they run.
const std::vector<std::string>& indexStatements();

}  // namespace vandrelle
