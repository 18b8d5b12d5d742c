/*
 * Picks the series months a range key averages: "overall" takes every row's month, the other keys
 * keep months whose 1st lies strictly between a bound counted back from now's month and now.
 */
#include "app/widgets/charts/history_range_months.h"

#include <stdexcept>

#include "app/services/ledger/calendar_month.h"

namespace vandrelle {
namespace {

constexpr std::string_view kLastSixMonths = "last_6m";
constexpr std::string_view kLastYear = "last_year";
constexpr std::string_view kOverall = "overall";

std::string monthOf(const ReportRow& row) {
  const auto found = row.find("month");
  if (found == row.end() || !found->is_string()) throw std::runtime_error("A series row has no month");
  return found->get<std::string>();
}

// How many months before now's month the range's exclusive lower bound lies.
int monthsBackOf(std::string_view rangeKey) {
  // The bound is exclusive, so 7 back from now's month M keeps months M−6 through M, seven in all.
  if (rangeKey == kLastSixMonths) return 7;
  if (rangeKey == kLastYear) return 12;
  throw std::invalid_argument("Not a history range: " + std::string(rangeKey));
}

}  // namespace

bool isHistoryRangeKey(std::string_view key) { return key == kLastSixMonths || key == kLastYear || key == kOverall; }

std::vector<std::string> historyRangeMonths(const std::vector<ReportRow>& series, std::string_view rangeKey,
                                            LocalDateTime now) {
  std::vector<std::string> months;
  if (rangeKey == kOverall) {
    for (const auto& row : series) months.push_back(monthOf(row));
    return months;
  }
  // An unknown key throws here, before any row is read, even for an empty series.
  const LocalDateTime after = CalendarMonth::of(now).plus(-monthsBackOf(rangeKey)).firstDay();
  for (const auto& row : series) {
    std::string month = monthOf(row);
    const LocalDateTime date = CalendarMonth::parse(month).firstDay();
    // A month whose 1st is not before now, such as a later month, is left out.
    if (date > after && date < now) months.push_back(std::move(month));
  }
  return months;
}

}  // namespace vandrelle
