#pragma once

#include <string>

namespace vandrelle {

// The shortest decimal text that reads back as the same double, whole values
// with ".0" (100.0, 0.1, -3.0, -0.0). Plain notation for decimal exponents
// from -6 to 20 (0.000001, 100000000000000000000.0), exponent notation
// outside them (1e+21, 1.5e-7). The one real-to-text writer of files and
// stored text forms. Throws std::domain_error for a value that is not finite.
//
// Threads: any.
std::string formatShortest(double value);
// The same text appended to `out`, for writers of many numbers.
void appendShortest(std::string& out, double value);

}  // namespace vandrelle
