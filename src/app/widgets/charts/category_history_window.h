#pragma once

#include <string>

#include "app/providers/category_totals_windows.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// The span of time the category donut totals for a history key, at `now`:
//   "last_6m"    the 1st of the month six months before now's, 00:00, to now;
//   "last_year"  the 1st of now's month a year earlier, 00:00, to now (twelve
//                whole months and the current one so far);
//   "overall"    1 January 2000, 00:00, to now;
//   "yyyy-MM"    that month, from its 1st at 00:00 to its last day at 23:59:59.
// Any other key (a month outside 1 to 12, a year outside 1 to 9999, extra
// text) throws std::invalid_argument naming it.
//
// Threads: any.
DateWindow categoryHistoryWindow(const std::string& key, LocalDateTime now);

}  // namespace vandrelle
