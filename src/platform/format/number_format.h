#pragma once

#include <string>

namespace vandrelle {

// A whole amount in the en_US decimal pattern "#,##0": thousands grouped by
// ",", no fraction digits, rounded by roundHalfAwayFromZero (1234567.5 gives
// "1,234,568"). Throws std::domain_error for a value that is not finite.
//
// Threads: any.
std::string formatWholeAmount(double value);

}  // namespace vandrelle
