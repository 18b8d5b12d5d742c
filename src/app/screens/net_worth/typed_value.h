#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrelle::projections {

// What the typed-value dialog shows and answers. No GTK.
//
// Threads: any.

// The field's first text: the current value with two decimals ("25.00").
std::string typedValuePrefill(double value);

// The typed text as a number (trimmed; "." as the decimal point) clamped to
// min..max, or none when it is not a finite number.
std::optional<double> readTypedValue(std::string_view text, double min, double max);

}  // namespace vandrelle::projections
