#pragma once

#include <string>

namespace vandrelle {

// The shortest decimal text that reads back as the same real, whole values
// with ".0" (400.0, 0.1, -0.0). Plain notation for decimal exponents from -6
// to 20, else exponent notation (1e+21, 1.5e-7); "NaN", "Infinity" and
// "-Infinity" for the non-finite values. The form that people and SQL read:
// row text forms and SQL default literals. A real read from a text column is
// another matter: shortestRealText (platform/sql/sql_row.h).
std::string realText(double value);

}  // namespace vandrelle
