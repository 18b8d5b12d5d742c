/*
 * Keeps the factor for one unit of each currency pair, so each ConversionMemo asks
 * ExchangeRateService only once per pair.
 */
#include "app/services/ledger/conversion_memo.h"

#include <utility>

#include "app/services/market/exchange_rate_service.h"

namespace vandrelle {

double ConversionMemo::convert(const std::string& from, const std::string& to, double amount) {
  if (from == to) return amount;
  CurrencyPair pair{from, to};
  auto found = factors_.find(pair);
  if (found == factors_.end())
    found = factors_.emplace(std::move(pair), ExchangeRateService::convertBlocking(from, to, 1.0)).first;
  return amount * found->second;
}

}  // namespace vandrelle
