#pragma once

#include "platform/sql/sql_session.h"

namespace vandrelle {

// Whether any of the ten tables of the full-state document holds a row: a
// store that holds none has nothing a replacement could lose.
//
// Threads: SQL worker only (inside a job).
bool storeHoldsRows(SqlSession& session);

}  // namespace vandrelle
