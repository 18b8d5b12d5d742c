#pragma once

#include <string_view>
#include <vector>

#include "app/database/holding_snapshots_table.h"

namespace vandrelle::snapshots {

// Classes whose value follows a rate rather than a market ("real_estate",
// "private_equity", "loan", "mortgage", "credit_card_debt"), compared in
// lower case. Their current month is the engine's to value.
bool isRateValuedClass(std::string_view assetClass);

// The holding's rows as the value history lists them: one row per month,
// newest month first. Rows are walked in the order given; a month keeps its
// first row unless a later one replaces it: a "manual" row replaces an
// "auto" one, and for a rate-valued class in `currentMonth` ("yyyy-MM") an
// "auto" row replaces a "manual" one. Between rows of one source the first
// stays.
std::vector<DriftHoldingSnapshot> oneRowPerMonth(const std::vector<DriftHoldingSnapshot>& rows,
                                                 std::string_view assetClass, std::string_view currentMonth);

}  // namespace vandrelle::snapshots
