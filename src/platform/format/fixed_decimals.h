#pragma once

#include <string>

namespace vandrelle {

// `value` with exactly `decimals` fraction digits, no grouping, "." as the
// decimal point (12.5 with 2 gives "12.50"). Rounds the exact binary value
// as roundHalfAwayFromZero does: an exact half goes away from zero (0.125
// gives "0.13", 2.5 with 0 gives "3"), while 1.005, just below a half in
// binary, gives "1.00". A zero result is never negative. Throws
// std::domain_error for a value that is not finite and std::invalid_argument
// for negative `decimals`.
//
// Threads: any.
std::string formatFixed(double value, int decimals);

}  // namespace vandrelle
