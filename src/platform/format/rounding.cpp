/*
 * Rounds halves away from zero and turns a -0.0 result, such as from -0.4, into 0.0.
 */
#include "platform/format/rounding.h"

#include <cmath>

namespace vandrelle {

double roundHalfAwayFromZero(double value) {
  const double rounded = std::round(value);
  return rounded == 0.0 ? 0.0 : rounded;
}

}  // namespace vandrelle
