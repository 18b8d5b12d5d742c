#pragma once

namespace vandrelle {

// The one rounding rule of every text without decimals: halves go away from
// zero (2.5 gives 3, -2.5 gives -3). A zero result is never negative.
double roundHalfAwayFromZero(double value);

}  // namespace vandrelle
