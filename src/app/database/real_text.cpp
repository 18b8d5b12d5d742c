/*
 * Gives the text form of a real: NaN and the two infinities by name, every finite value through
 * formatShortest.
 */
#include "app/database/real_text.h"

#include <cmath>

#include "platform/format/shortest_number.h"

namespace vandrelle {

std::string realText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return formatShortest(value);
}

}  // namespace vandrelle
