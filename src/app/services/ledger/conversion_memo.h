#pragma once

#include <map>
#include <string>

#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// The conversion factors of one report call: each currency pair is asked of
// ExchangeRateService once (for one unit) and remembered for the rest of the
// call, so a report of many rows makes a handful of rate lookups. The factor
// gives the same number `convert` would for any amount.
//
// Threads: one caller; `convert` may block on a rate download, so never on
// the main loop or the SQL worker.
class ConversionMemo {
 public:
  // `amount` in `from` expressed in `to`; unchanged when both are the same.
  double convert(const std::string& from, const std::string& to, double amount);

 private:
  std::map<CurrencyPair, double> factors_;
};

}  // namespace vandrelle
