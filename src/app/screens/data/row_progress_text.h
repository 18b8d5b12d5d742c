#pragma once

#include <cstddef>
#include <string>

namespace vandrelle {

// "12,000 of 50,000 rows": how far a long import or restore has come, each
// count grouped by thousands as en_US writes whole numbers.
//
// Threads: any.
std::string rowProgressText(std::size_t done, std::size_t total);

// The share of the bar that shows it: done over total, from 0 to 1; 0 when
// there are no rows.
double rowProgressShare(std::size_t done, std::size_t total);

}  // namespace vandrelle
