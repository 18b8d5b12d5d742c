#pragma once

#include <optional>
#include <string_view>

namespace vandrelle {

// The number a person typed, read the same whatever the locale: white space
// around it is ignored; then an optional "+" or "-", digits with "." as the
// only decimal separator (".5" and "5." read too), and an optional exponent
// ("1e3", "2.5E-2"). None for anything else: a comma, grouping, hex, "nan",
// "inf", or a value too large to be finite such as "1e999", since such a
// value stored as an amount would be lost or break the backup.
//
// Threads: any.
std::optional<double> readNumber(std::string_view text);

}  // namespace vandrelle
