#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/services/ledger/report_rows.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// The range keys of the history button that average over months rather
// than show one: "last_6m", "last_year" and "overall".
bool isHistoryRangeKey(std::string_view key);

// The months of the monthly net-worth series (rows with "month" as
// "yyyy-MM", in series order) that a range key averages at `now`. A row
// stands for local midnight of its month's 1st:
//   "last_6m"    rows after the 1st of the month seven months before now's
//                and before now: the current month and the six before it;
//   "last_year"  rows after the 1st of now's month a year earlier and
//                before now: the current month and the eleven before it;
//   "overall"    every row.
// Throws std::runtime_error for a row without a readable month (all keys
// but "overall") and std::invalid_argument for a key that is no range.
//
// Threads: any.
std::vector<std::string> historyRangeMonths(const std::vector<ReportRow>& series, std::string_view rangeKey,
                                            LocalDateTime now);

}  // namespace vandrelle
