/*
 * Maps a history key and the current time to the date window the Budgets tab loads, together with
 * the number of months its totals are divided by.
 */
#include "app/screens/budgeting/budget_history_window.h"

#include <algorithm>

#include "app/services/ledger/calendar_month.h"
#include "app/widgets/charts/category_history_window.h"
#include "app/widgets/charts/history_menu_entries.h"

namespace vandrelle {
namespace {

const CalendarMonth kFirstOverallMonth(2020, 1);

}  // namespace

BudgetHistoryWindow budgetHistoryWindow(const std::string& key, LocalDateTime now) {
  if (key == kOverallKey) {
    // Adding one counts both ends, so a month in January 2020 gives 1; the max keeps the divisor
    // at least 1 when now is earlier.
    const int months = kFirstOverallMonth.monthsUntil(CalendarMonth::of(now)) + 1;
    return {.window = {kFirstOverallMonth.firstDay(), now}, .monthCount = std::max(1, months)};
  }
  // Only the two range keys divide; a month key and any other key get 1, with the window taken
  // from categoryHistoryWindow.
  const int monthCount = key == kLastSixMonthsKey ? 6 : key == kLastYearKey ? 12 : 1;
  return {.window = categoryHistoryWindow(key, now), .monthCount = monthCount};
}

}  // namespace vandrelle
