/*
 * Builds the history menu's entries from the net-worth series and maps between a chart's history
 * key and the value of the entry that stands for it, kLiveEntry standing for live.
 */
#include "app/widgets/charts/history_menu_entries.h"

namespace vandrelle {

std::vector<std::string> latestMonths(const std::vector<ReportRow>& series) {
  std::vector<std::string> months;
  // Reads from the newest row backward and stops once six months are collected; skipped rows do
  // not count toward the six.
  for (auto row = series.rbegin(); row != series.rend() && months.size() < kLatestMonthCount; ++row) {
    const auto month = row->find("month");
    if (month != row->end() && month->is_string()) months.push_back(month->get<std::string>());
  }
  return months;
}

std::vector<HistoryMenuEntry> historyMenuEntries(const std::vector<ReportRow>& series) {
  using Kind = HistoryMenuEntry::Kind;
  // A value-initialised entry is a divider with empty value and text.
  std::vector<HistoryMenuEntry> entries{{Kind::live, kLiveEntry, "Current (Live)"}, {}};
  for (const auto& month : latestMonths(series)) entries.push_back({Kind::month, month, month});
  entries.push_back({});
  entries.push_back({Kind::period, kLastSixMonthsKey, "Last 6 Months"});
  entries.push_back({Kind::period, kLastYearKey, "Last Year"});
  entries.push_back({Kind::period, kOverallKey, "Overall"});
  entries.push_back({});
  entries.push_back({Kind::selectMonth, kSelectMonthEntry, "Select Month..."});
  return entries;
}

std::string markedEntryValue(const std::optional<std::string>& historyKey) {
  return historyKey ? *historyKey : kLiveEntry;
}

std::optional<std::string> historyKeyOf(const std::string& entryValue) {
  if (entryValue == kLiveEntry) return std::nullopt;
  return entryValue;
}

}  // namespace vandrelle
