#pragma once

#include <string>

#include "app/providers/category_totals_windows.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// What the Budgets tab loads for a history key, and the number of months
// its totals are divided by.
struct BudgetHistoryWindow {
  DateWindow window;
  int monthCount = 1;
};

// The window of a history key at `now`, and its divisor:
//   "last_6m"    the 1st of the month six months before now's, 00:00, to now; 6;
//   "last_year"  the 1st of now's month a year earlier, 00:00, to now; 12;
//   "overall"    1 January 2020, 00:00, to now; the months from January 2020
//                to now's month, both counted (at least 1);
//   "yyyy-MM"    that month, from its 1st at 00:00 to its last day at
//                23:59:59; 1.
// The two ranges reach into the current month while their divisors stay 6
// and 12. Any other key throws std::invalid_argument naming it.
//
// Threads: any.
BudgetHistoryWindow budgetHistoryWindow(const std::string& key, LocalDateTime now);

}  // namespace vandrelle
