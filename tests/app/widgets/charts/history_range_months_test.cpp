/*
 * Checks historyRangeMonths, which takes a monthly report series, a period key and a moment, and
 * returns the month keys of that period up to the month the moment falls in. It also checks
 * isHistoryRangeKey, which accepts only the three period keys. seriesFrom builds the input rows
 * and monthsFrom builds the expected keys. Both step with CalendarMonth::next and key(), so the
 * two sides share one month order and one key format.
 */
#include "app/widgets/charts/history_range_months.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/services/ledger/calendar_month.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Monthly rows from `first` to `last`, both included, as the series gives them.
std::vector<ReportRow> seriesFrom(CalendarMonth first, CalendarMonth last) {
  std::vector<ReportRow> rows;
  // The loop runs while month <= last, so a first month after the last gives no rows at all.
  for (CalendarMonth month = first; month <= last; month = month.next()) {
    ReportRow row;
    row["month"] = month.key();
    row["netWorth"] = 100.0;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> monthsFrom(CalendarMonth first, CalendarMonth last) {
  std::vector<std::string> keys;
  for (CalendarMonth month = first; month <= last; month = month.next()) keys.push_back(month.key());
  return keys;
}

TEST(HistoryRangeMonths, EachRangeKeepsTheCurrentMonthAndThoseBeforeIt) {
  // A series from 2024 into months after now, which no range but "overall" keeps.
  const auto series = seriesFrom({2024, 1}, {2027, 2});
  // Two moments are used: one in December, and one in March whose six-month and one-year ranges
  // reach back into 2025.
  const LocalDateTime december = localDateTime(2026, 12, 14, 12, 0, 0);
  const LocalDateTime march = localDateTime(2026, 3, 14, 12, 0, 0);
  struct Case {
    const char* key;
    LocalDateTime now;
    std::vector<std::string> expected;
  };
  // With the December moment, last_6m expects seven keys (2026-06 to 2026-12) and last_year
  // expects twelve (2026-01 to 2026-12). Every range also leaves out the 2027 months that the
  // series holds, except overall, which keeps the whole series.
  const Case cases[] = {
      {"last_6m", december, monthsFrom({2026, 6}, {2026, 12})},
      {"last_year", december, monthsFrom({2026, 1}, {2026, 12})},
      {"last_6m", march, monthsFrom({2025, 9}, {2026, 3})},
      {"last_year", march, monthsFrom({2025, 4}, {2026, 3})},
      {"overall", march, monthsFrom({2024, 1}, {2027, 2})},
      // At midnight of the 1st the current month has not begun before now.
      {"last_6m", localDate(2026, 12, 1), monthsFrom({2026, 6}, {2026, 11})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, historyRangeMonths(series, c.key, c.now)) << c.key << " " << toIsoString(c.now);
}

TEST(HistoryRangeMonths, AShortSeriesKeepsWhatItHasInSeriesOrder) {
  const LocalDateTime now = localDateTime(2026, 12, 14, 12, 0, 0);
  const auto onlyCurrent = seriesFrom({2026, 12}, {2026, 12});
  EXPECT_EQ(std::vector<std::string>{"2026-12"}, historyRangeMonths(onlyCurrent, "last_6m", now));
  EXPECT_EQ(std::vector<std::string>{"2026-12"}, historyRangeMonths(onlyCurrent, "last_year", now));
  // A series that lies wholly before the range gives an empty result, not an error.
  EXPECT_TRUE(historyRangeMonths(seriesFrom({2020, 1}, {2020, 6}), "last_year", now).empty());
  EXPECT_TRUE(historyRangeMonths({}, "overall", now).empty());
}

TEST(HistoryRangeMonths, RangeKeysAreTheThreePeriods) {
  for (const char* key : {"last_6m", "last_year", "overall"}) EXPECT_TRUE(isHistoryRangeKey(key)) << key;
  // Matching is exact: month keys, other mode names, the empty string and a different letter case
  // are all rejected.
  for (const char* key : {"2026-05", "LIVE", "select_date", "", "Last_6m"}) EXPECT_FALSE(isHistoryRangeKey(key)) << key;
}

TEST(HistoryRangeMonths, AnUnreadableRowOrKeyThrows) {
  const LocalDateTime now = localDate(2026, 12, 14);
  ReportRow broken;
  broken["month"] = "December";
  // Unreadable month text and a row with no month raise runtime_error, while an unknown period key
  // raises invalid_argument.
  EXPECT_THROW(historyRangeMonths({broken}, "last_6m", now), std::runtime_error);
  EXPECT_THROW(historyRangeMonths({ReportRow::object()}, "overall", now), std::runtime_error);
  EXPECT_THROW(historyRangeMonths(seriesFrom({2026, 1}, {2026, 2}), "2026-01", now), std::invalid_argument);
}

}  // namespace
}  // namespace vandrelle
