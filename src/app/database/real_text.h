#pragma once

#include <string>

namespace vandrelle {

// formatShortest (platform/format/shortest_number.h) for the finite values
// (400.0, 0.1, -0.0, 1e+21); "NaN", "Infinity" and "-Infinity" for the
// others. The form that people and SQL read: row text forms and SQL default
// literals. A real read from a text column is another matter:
// shortestRealText (platform/sql/sql_row.h).
std::string realText(double value);

}  // namespace vandrelle
