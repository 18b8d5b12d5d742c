/*
 * Turns a value into the dialog's two-decimal starting text and reads typed text back as a number
 * clamped to a range.
 */
#include "app/screens/net_worth/typed_value.h"

#include <algorithm>

#include "platform/format/fixed_decimals.h"
#include "platform/format/number_reading.h"

namespace vandrelle::projections {

std::string typedValuePrefill(double value) { return formatFixed(value, 2); }

std::optional<double> readTypedValue(std::string_view text, double min, double max) {
  const std::optional<double> number = readNumber(text);
  if (!number) return std::nullopt;
  // An out-of-range number moves to the nearer bound, so 150 with max 100 gives 100.
  return std::clamp(*number, min, max);
}

}  // namespace vandrelle::projections
