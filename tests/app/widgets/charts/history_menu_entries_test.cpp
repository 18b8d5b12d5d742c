/*
 * Tests the history menu built from a net-worth series. The menu holds the live entry, up to six
 * of the newest months (newest first), the range entries and a select entry, separated by
 * dividers. Entry values map back to history keys, with "LIVE" standing for no key.
 */
#include "app/widgets/charts/history_menu_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Months from January 2023 on, oldest first, as the net-worth series gives them.
std::vector<ReportRow> series(int months) {
  // Row i is month i counted from January 2023, so i = 19 gives 2024-08.
  std::vector<ReportRow> rows;
  for (int i = 0; i < months; ++i) {
    const auto month = toMonthKey(localDate(2023 + i / 12, 1 + i % 12, 1));
    rows.push_back({{"month", month}, {"netWorth", 100.0 * i}});
  }
  return rows;
}

std::vector<std::string> texts(const std::vector<HistoryMenuEntry>& entries) {
  std::vector<std::string> result;
  // Dividers are shown as "---", so their place in the order is checked too.
  for (const auto& entry : entries) result.push_back(entry.kind == HistoryMenuEntry::Kind::divider ? "---" : entry.text);
  return result;
}

TEST(HistoryMenuEntries, TextsInOrder) {
  const std::vector<std::string> expected{"Current (Live)", "---",         "2023-03",   "2023-02", "2023-01", "---",
                                          "Last 6 Months",  "Last Year",   "Overall",   "---",     "Select Month..."};
  EXPECT_EQ(expected, texts(historyMenuEntries(series(3))));
}

TEST(HistoryMenuEntries, LatestSixMonthsNewestFirst) {
  struct Case {
    int months;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {0, {}},
      {1, {"2023-01"}},
      {3, {"2023-03", "2023-02", "2023-01"}},
      {20, {"2024-08", "2024-07", "2024-06", "2024-05", "2024-04", "2024-03"}},
  };
  // Twenty months keep only the six newest, 2024-08 down to 2024-03; with fewer months, all of
  // them are listed.
  for (const auto& c : cases) EXPECT_EQ(c.expected, latestMonths(series(c.months))) << c.months << " months";
}

TEST(HistoryMenuEntries, EntryValues) {
  const auto entries = historyMenuEntries(series(1));
  std::vector<std::string> values;
  for (const auto& entry : entries) values.push_back(entry.value);
  // Dividers carry empty values.
  const std::vector<std::string> expected{"LIVE", "", "2023-01", "", "last_6m", "last_year", "overall", "", "select_date"};
  EXPECT_EQ(expected, values);
}

TEST(HistoryMenuEntries, MarkAndChosenKey) {
  // An absent key marks "LIVE", and "LIVE" maps back to no key; every other value passes through
  // unchanged.
  EXPECT_EQ("LIVE", markedEntryValue(std::nullopt));
  EXPECT_EQ("2023-02", markedEntryValue("2023-02"));
  EXPECT_EQ(std::nullopt, historyKeyOf("LIVE"));
  EXPECT_EQ("last_year", historyKeyOf("last_year"));
  EXPECT_EQ("2023-02", historyKeyOf("2023-02"));
}

}  // namespace
}  // namespace vandrelle
