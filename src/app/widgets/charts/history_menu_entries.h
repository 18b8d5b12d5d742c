#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/services/ledger/report_rows.h"

namespace vandrelle {

// The choices of a chart's history menu, built from the monthly net-worth
// series (rows with "month" as "yyyy-MM", oldest first). A history key is
// what a chart shows instead of live data: none (live), a month "yyyy-MM",
// or one of the three periods below.
//
// Threads: any.
inline constexpr const char* kLiveEntry = "LIVE";
inline constexpr const char* kLastSixMonthsKey = "last_6m";
inline constexpr const char* kLastYearKey = "last_year";
inline constexpr const char* kOverallKey = "overall";
inline constexpr const char* kSelectMonthEntry = "select_date";
inline constexpr std::size_t kLatestMonthCount = 6;

struct HistoryMenuEntry {
  enum class Kind { live, month, period, selectMonth, divider };
  Kind kind = Kind::divider;
  std::string value;  // empty for a divider
  std::string text;

  bool operator==(const HistoryMenuEntry&) const = default;
};

// The months of the series, newest first, at most kLatestMonthCount. Rows
// without a month text are skipped.
std::vector<std::string> latestMonths(const std::vector<ReportRow>& series);

// "Current (Live)", a divider, one entry per latest month, a divider, the
// three periods, a divider, "Select Month...".
std::vector<HistoryMenuEntry> historyMenuEntries(const std::vector<ReportRow>& series);

// The value of the entry marked as current: the key, or kLiveEntry for none.
// A key that no entry carries marks nothing.
std::string markedEntryValue(const std::optional<std::string>& historyKey);

// The key a chosen entry hands to the chart: none for the live entry, else
// the entry's value. (The month picker's entry is handled by the menu.)
std::optional<std::string> historyKeyOf(const std::string& entryValue);

}  // namespace vandrelle
