#pragma once

#include <functional>
#include <vector>

#include "app/services/ledger/report_rows.h"
#include "platform/async/task.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// A span of local time, both ends inclusive.
struct DateWindow {
  LocalDateTime start;
  LocalDateTime end;
};

// The windows the category totals look at, in the order tried: the month of
// `now`, the month before it, then the seven months ending with the month of
// `now`. Each runs from 00:00:00 on its first day to 23:59:59 on its last.
std::vector<DateWindow> categoryTotalsWindows(LocalDateTime now);

// True when some category's total is above 0.
bool hasPositiveTotal(const CategoryTotals& totals);

// The totals of the first window that has a positive total, else those of the
// last window whatever they hold. The windows run one after another, each only
// when the one before had no positive total. Errors of a run fail the task.
using CategoryTotalsReport = std::function<Task<CategoryTotals>(LocalDateTime start, LocalDateTime end)>;
Task<CategoryTotals> categoryTotalsOverWindows(const CategoryTotalsReport& report, LocalDateTime now);

}  // namespace vandrelle
