/*
 * Checks categoryHistoryWindow, which maps a history key and "now" to a start and end time.
 * last_6m and last_year start on the first day of the month 6 or 12 months back and end at now.
 * overall starts on 1 January 2000. A "year-month" key, with the month possibly unpadded, covers
 * that whole month up to 23:59:59 on its last day, leap years included. Any other key throws
 * std::invalid_argument.
 */
#include "app/widgets/charts/category_history_window.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

TEST(CategoryHistoryWindow, WindowOfEachKey) {
  const LocalDateTime now = localDateTime(2024, 1, 15, 10, 0, 0);
  const LocalDateTime marchNow = localDateTime(2024, 3, 15, 8, 30, 0);
  struct Case {
    const char* key;
    LocalDateTime now;
    const char* start;
    const char* end;
  };
  // Worked numbers: with now on 15 January 2024, last_6m starts on 2023-07-01. With now on 15
  // March, it starts on 2023-09-01. February ends on the 29th in 2024 and on the 28th in 2023.
  const Case cases[] = {
      {"last_6m", now, "2023-07-01T00:00:00.000", "2024-01-15T10:00:00.000"},
      {"last_year", now, "2023-01-01T00:00:00.000", "2024-01-15T10:00:00.000"},
      {"overall", now, "2000-01-01T00:00:00.000", "2024-01-15T10:00:00.000"},
      {"last_6m", marchNow, "2023-09-01T00:00:00.000", "2024-03-15T08:30:00.000"},
      {"last_year", marchNow, "2023-03-01T00:00:00.000", "2024-03-15T08:30:00.000"},
      {"2024-02", now, "2024-02-01T00:00:00.000", "2024-02-29T23:59:59.000"},
      {"2023-02", now, "2023-02-01T00:00:00.000", "2023-02-28T23:59:59.000"},
      {"2024-12", now, "2024-12-01T00:00:00.000", "2024-12-31T23:59:59.000"},
      {"2019-3", now, "2019-03-01T00:00:00.000", "2019-03-31T23:59:59.000"},
  };
  for (const auto& c : cases) {
    const auto window = categoryHistoryWindow(c.key, c.now);
    EXPECT_EQ(c.start, toIsoString(window.start)) << c.key;
    EXPECT_EQ(c.end, toIsoString(window.end)) << c.key;
  }
}

TEST(CategoryHistoryWindow, UnreadableKeyThrows) {
  // Missing parts, months 00 and 13, stray letters, a day part, "LIVE" and "0-05" are all
  // rejected.
  for (const char* key : {"abc", "", "2024", "2024-", "-03", "2024-13", "2024-00", "2024-1x", "20x4-01", "2024-01-05",
                          "LIVE", "0-05"}) {
    EXPECT_THROW(categoryHistoryWindow(key, localDate(2024, 1, 15)), std::invalid_argument) << key;
  }
}

}  // namespace
}  // namespace vandrelle
