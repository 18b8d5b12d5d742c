#include "app/providers/category_totals_windows.h"

#include <chrono>
#include <memory>

namespace vandrelle {
namespace {

using namespace std::chrono;

LocalDateTime firstDayOf(year_month month) { return LocalDateTime(local_days(month / 1)); }

LocalDateTime lastSecondOf(year_month month) {
  return LocalDateTime(local_days(month / last) + hours(23) + minutes(59) + seconds(59));
}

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
  const year_month_day today(floor<days>(now));
  const year_month current = today.year() / today.month();
  const year_month previous = current - months(1);
  return {
      {firstDayOf(current), lastSecondOf(current)},
      {firstDayOf(previous), lastSecondOf(previous)},
      {firstDayOf(current - months(6)), lastSecondOf(current)},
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
