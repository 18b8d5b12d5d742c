#include "app/providers/category_totals_windows.h"

#include <memory>

#include "app/services/ledger/calendar_month.h"

namespace vandrelle {
namespace {

// Tries window `index` and, while no total is positive, the next ones.
void tryWindow(std::shared_ptr<const std::vector<DateWindow>> windows, std::size_t index,
               CategoryTotalsReport report, Task<CategoryTotals>::Promise done) {
  const DateWindow& window = (*windows)[index];
  report(window.start, window.end)
      .then(
          [windows, index, report, done](CategoryTotals totals) {
            if (hasPositiveTotal(totals) || index + 1 == windows->size()) {
              done.setValue(std::move(totals));
            } else {
              tryWindow(windows, index + 1, report, done);
            }
          },
          [done](std::exception_ptr error) { done.setException(error); });
}

}  // namespace

std::vector<DateWindow> categoryTotalsWindows(LocalDateTime now) {
  const auto current = CalendarMonth::of(now);
  const auto previous = current.previous();
  return {
      {current.firstDay(), current.end()},
      {previous.firstDay(), previous.end()},
      {current.plus(-6).firstDay(), current.end()},
  };
}

bool hasPositiveTotal(const CategoryTotals& totals) {
  for (const auto& [category, total] : totals.items()) {
    if (total.is_number() && total.get<double>() > 0) return true;
  }
  return false;
}

Task<CategoryTotals> categoryTotalsOverWindows(const CategoryTotalsReport& report, LocalDateTime now) {
  Task<CategoryTotals>::Promise done;
  auto windows = std::make_shared<const std::vector<DateWindow>>(categoryTotalsWindows(now));
  try {
    tryWindow(windows, 0, report, done);
  } catch (...) {
    done.setException(std::current_exception());
  }
  return done.task();
}

}  // namespace vandrelle
