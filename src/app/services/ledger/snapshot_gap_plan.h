#pragma once

#include <map>
#include <vector>

#include "app/database/account_snapshots_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/models/investment_holding.h"
#include "app/services/ledger/calendar_month.h"

namespace vandrelle {

// The rows gap filling generates around an owner's manual snapshots: one per
// month strictly between two manual months, copying the earlier row, and one
// per month after the last manual month through the current month, copying
// the last. A holding with an acquisition date before its first manual month
// also gets the months from its acquisition month up to that first month.
// Generated rows carry a new id and source "auto". Pure functions.
//
// Threads: any.

// `manual` ascending by month.
std::vector<DriftAccountSnapshot> accountGapRows(const std::vector<DriftAccountSnapshot>& manual,
                                                 const CalendarMonth& current);

// What a holding's gap rows are made from.
struct HoldingGaps {
  InvestmentHolding holding;
  // Valued by a rate (real estate, private equity, or a class that uses an
  // appreciation rate): grows by the rate instead of month-end prices.
  bool appreciating = false;
  std::vector<DriftHoldingSnapshot> manual;  // ascending by month, at least one
  CalendarMonth current;
};

// Whether gap filling values a holding by its rate rather than by prices.
bool appreciatesByRate(const InvestmentHolding& holding);

// The month-end dates whose prices the generated months of a holding that
// does not appreciate take; none for one that does.
std::vector<LocalDateTime> monthEndsToPrice(const HoldingGaps& gaps);

// Every date of `dates` (ascending) given a price: its own in `found`, else
// the nearest earlier date's, else the nearest later date's. Empty when no
// date has a price.
std::map<LocalDateTime, double> fillPriceGaps(const std::vector<LocalDateTime>& dates,
                                              const std::map<LocalDateTime, double>& found);

// The holding's generated rows in month order, priced from `monthEndPrices`
// (filled by fillPriceGaps) where the rule takes a month-end price.
std::vector<DriftHoldingSnapshot> holdingGapRows(const HoldingGaps& gaps,
                                                 const std::map<LocalDateTime, double>& monthEndPrices);

}  // namespace vandrelle
