/*
 * Checks budgetHistoryWindow. It turns a history key and the current time into a window start, a
 * window end and a month divisor, and it must throw std::invalid_argument for a key that is
 * neither a named window nor a year-month.
 */
#include "app/screens/budgeting/budget_history_window.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

struct WindowCase {
  const char* key;
  LocalDateTime now;
  LocalDateTime start;
  LocalDateTime end;
  int monthCount;
};

// Two reference times. June 2026 is used for the rolling windows; December 2026 is used for
// "overall" and for the past-month keys.
const LocalDateTime kJune = localDateTime(2026, 6, 15, 14, 0);
const LocalDateTime kDecember = localDateTime(2026, 12, 14, 12, 0);

// last_6m starts on the first of the month six months before now's month, for example 2026-03
// gives 2025-09-01. last_year starts twelve months back. "overall" runs from 2020-01-01, and
// 2020-01 to 2026-12 gives 84. When now is before 2020, the start stays at 2020-01-01, the end is
// now and the divisor is 1. A month key covers its whole month up to the last second, which is the
// 29th for the leap-year February 2024.
const WindowCase kWindows[] = {
    // Across the year boundary, up to now, still divided by 6.
    {"last_6m", kJune, localDate(2025, 12, 1), kJune, 6},
    {"last_6m", localDateTime(2026, 3, 2, 9, 0), localDate(2025, 9, 1), localDateTime(2026, 3, 2, 9, 0), 6},
    {"last_year", kJune, localDate(2025, 6, 1), kJune, 12},
    // The current month counts in the divisor of "overall".
    {"overall", kDecember, localDate(2020, 1, 1), kDecember, 84},
    {"overall", localDateTime(2020, 1, 20, 8, 0), localDate(2020, 1, 1), localDateTime(2020, 1, 20, 8, 0), 1},
    {"overall", localDateTime(2019, 7, 1, 8, 0), localDate(2020, 1, 1), localDateTime(2019, 7, 1, 8, 0), 1},
    {"2025-11", kDecember, localDate(2025, 11, 1), localDateTime(2025, 11, 30, 23, 59, 59), 1},
    {"2024-02", kDecember, localDate(2024, 2, 1), localDateTime(2024, 2, 29, 23, 59, 59), 1},
};

TEST(BudgetHistoryWindow, ResolvesEachKeyIntoItsWindowAndDivisor) {
  for (const auto& c : kWindows) {
    const auto window = budgetHistoryWindow(c.key, c.now);
    EXPECT_EQ(c.start, window.window.start) << c.key << " at " << toIsoString(c.now);
    EXPECT_EQ(c.end, window.window.end) << c.key << " at " << toIsoString(c.now);
    EXPECT_EQ(c.monthCount, window.monthCount) << c.key << " at " << toIsoString(c.now);
  }
}

// Each key is rejected: a month outside 1 to 12, letters in the year or month, a bare year, a full
// date, an empty key and an unknown word.
TEST(BudgetHistoryWindow, RefusesWhatIsNotAMonthKey) {
  for (const char* key : {"2025-xx", "2025", "", "2025-13", "20a5-01", "LIVE", "2025-11-01"})
    EXPECT_THROW(budgetHistoryWindow(key, kDecember), std::invalid_argument) << key;
}

}  // namespace
}  // namespace vandrelle
