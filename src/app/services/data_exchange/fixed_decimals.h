#pragma once

#include <string>

namespace vandrelle {

// `value` in fixed notation with exactly `decimals` digits after the point,
// rounded from its exact binary value (as printf does), whatever the process's locale
// ("12.50" for 12.5 with 2); what the importers' duplicate keys compare.
//
// Threads: any.
std::string fixedDecimals(double value, int decimals);

}  // namespace vandrelle
