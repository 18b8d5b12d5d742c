#pragma once

#include <string>
#include <vector>

#include "app/services/ledger/month_positions.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/history_variant.h"

namespace vandrelle {

// An amount in the display currency for averaging: divided by its
// currency's rate when the currency differs and the rate is above 0, else
// unchanged (unlike the live views, which leave such an amount out).
double averagingAmount(double amount, const std::string& currency, const std::string& displayCurrency,
                       const ExchangeRates& rates);

// The averages of a range over its n loaded months: per group of the
// variant, the sum of every record's amount (a holding's units × price, an
// account's balance) by averagingAmount, divided by n, so a group missing in
// some months counts 0 for them. One averaged record per group, in the
// order the groups were first met (months in the order given, records in
// load order). No months: nothing.
//
// Threads: any.
HistoryPositions averageHistoryPositions(const std::vector<MonthPositions>& months, const HistoryVariant& variant,
                                         const std::string& displayCurrency, const ExchangeRates& rates,
                                         LocalDateTime now);

}  // namespace vandrelle
