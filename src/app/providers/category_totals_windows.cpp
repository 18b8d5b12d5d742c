/*
 * Picks the category totals to show by running a report over up to three date windows in turn. It
 * stops at the first window with a positive total, or at the last window. Each run starts only
 * after the one before it has finished.
 */
#include "app/providers/category_totals_windows.h"

#include <memory>

#include "app/services/ledger/calendar_month.h"

namespace vandrelle {
namespace {

// Tries window `index` and, while no total is positive, the next ones.
Task<CategoryTotals> tryWindow(std::shared_ptr<const std::vector<DateWindow>> windows, std::size_t index,
                               CategoryTotalsReport report) {
  // index stays in range: the first call uses 0, and the recursion stops once index reaches the
  // last of the three windows.
  const DateWindow& window = (*windows)[index];
  return report(window.start, window.end).next([windows, index, report](CategoryTotals totals) {
    // With an empty current month and Food at 120 in the previous month, this ends after two
    // reports and returns the previous month.
    if (hasPositiveTotal(totals) || index + 1 == windows->size())
      return Task<CategoryTotals>::capture([&] { return std::move(totals); });
    return tryWindow(windows, index + 1, report);
  });
}

}  // namespace

std::vector<DateWindow> categoryTotalsWindows(LocalDateTime now) {
  const auto current = CalendarMonth::of(now);
  const auto previous = current.previous();
  // For month M, the third window runs from the first day of M-6 through the end of M, which is
  // seven months.
  return {
      {current.firstDay(), current.end()},
      {previous.firstDay(), previous.end()},
      {current.plus(-6).firstDay(), current.end()},
  };
}

bool hasPositiveTotal(const CategoryTotals& totals) {
  for (const auto& [category, total] : totals.items()) {
    // Values that are not numbers, such as null, are skipped; totals of zero or below do not
    // count.
    if (total.is_number() && total.get<double>() > 0) return true;
  }
  return false;
}

Task<CategoryTotals> categoryTotalsOverWindows(const CategoryTotalsReport& report, LocalDateTime now) {
  auto windows = std::make_shared<const std::vector<DateWindow>>(categoryTotalsWindows(now));
  // A throw from the first report call becomes a failed task, so callers see every error through
  // the task.
  try {
    return tryWindow(windows, 0, report);
  } catch (...) {
    return Task<CategoryTotals>::fromException(std::current_exception());
  }
}

}  // namespace vandrelle
