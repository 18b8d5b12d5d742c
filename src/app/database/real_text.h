#pragma once

#include <string>

namespace vandrelle {

// formatShortest (platform/format/shortest_number.h) for the finite values
// (400.0, 0.1, -0.0, 1e+21); "NaN", "Infinity" and "-Infinity" for the
// others. Used by row text forms, SQL default literals and numbers read from
// text columns.
std::string realText(double value);

}  // namespace vandrelle
