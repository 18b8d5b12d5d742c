#pragma once

#include <set>

#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// The conversion factors that ledger writes fetched, one per currency pair,
// kept for the whole process while they are fresh (as long as the rate
// service keeps its rates, ExchangeRateService::kRatesStayFresh). A write is
// handed the fresh factors on its first attempt, so a write whose rates are
// known runs once, with no download and no preference write.
//
// Threads: any; guarded by a mutex. `fetch` blocks on downloads: never on the
// main loop or the SQL worker.
class RateMemo {
 public:
  RateMemo() = delete;

  // Every factor fetched less than the fresh period ago.
  static RateBook freshRates();
  // Asks ExchangeRateService for one unit of each pair (downloading when its
  // own cache is stale), keeps the factors and returns them.
  static RateBook fetch(const std::set<CurrencyPair>& pairs);
  // Forgets every factor, as at process start. Tests only.
  static void resetForTesting();
};

}  // namespace vandrelle
