#pragma once

#include <string>
#include <string_view>

#include "platform/clock/clock.h"

namespace vandrelle {

// Dates as en_US text through ICU, read as the wall time they hold (no time
// zone is applied). Formatters are built once per pattern and thread.
//
// `formatDateSkeleton` takes an ICU skeleton and uses the en_US pattern for
// it: "yMMMd" gives "Dec 14, 2026", "yMMMM" gives "March 2024".
// `formatDatePattern` takes a pattern literally: "MMMM yyyy" gives
// "March 2024", "d/M/yyyy" gives "5/3/2024" for 5 March 2024.
// Both throw std::runtime_error naming the pattern when ICU refuses it.
//
// Threads: any.
std::string formatDateSkeleton(LocalDateTime date, std::string_view skeleton);
std::string formatDatePattern(LocalDateTime date, std::string_view pattern);

// The en_US abbreviated month name: 1 gives "Jan", 12 "Dec". Throws
// std::out_of_range for a month outside 1..12.
std::string shortMonthName(unsigned month);

}  // namespace vandrelle
