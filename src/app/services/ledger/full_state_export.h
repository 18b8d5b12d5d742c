#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// The full-state document (format version 3) of the store, as compact JSON
// text: the ten lists of rows (full_state_lists.h) in the order a plain read
// gives them, each row in its column order; then "preferences", the
// application's own keys of `preferences` (application_preference_key.h) in
// the order given; then "version" 3 and "exportedAt", the ISO text of
// `exportedAt`. Reals are written in their shortest form with a fraction part
// or an exponent (12.0), characters outside ASCII as themselves.
//
// A real that is not finite, or a text that is not valid UTF-8, has no place
// in JSON text: it throws std::runtime_error naming the row and the member.
// Reads each table once, all in one read transaction (SqlSession::
// readTransaction), so no write of this or another connection lands between
// two of them.
//
// Threads: SQL worker only (inside a job).
std::string writeFullStateDocument(SqlSession& session,
                                   const std::vector<std::pair<std::string, std::string>>& preferences,
                                   LocalDateTime exportedAt);

}  // namespace vandrelle
