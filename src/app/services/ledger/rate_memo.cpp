#include "app/services/ledger/rate_memo.h"

#include <map>
#include <mutex>

#include "platform/clock/clock.h"
#include "platform/http/request_hold.h"
#include "app/services/market/exchange_rate_service.h"

namespace vandrelle {
namespace {

struct Factor {
  double value;
  LocalDateTime fetchedAt;
};

std::mutex memoMutex;
std::map<CurrencyPair, Factor> memo;  // guarded by memoMutex

}  // namespace

RateBook RateMemo::freshRates() {
  const auto now = Clock::now();
  RateBook rates;
  std::lock_guard lock(memoMutex);
  for (const auto& [pair, factor] : memo)
    if (now - factor.fetchedAt < ExchangeRateService::kRatesStayFresh) rates.add(pair, factor.value);
  return rates;
}

RateBook RateMemo::fetch(const std::set<CurrencyPair>& pairs) {
  RateBook fetched;
  for (const auto& pair : pairs) {
    // A factor of one unit converts any amount exactly as the service would.
    const double factor = ExchangeRateService::convertBlocking(pair.from, pair.to, 1.0);
    fetched.add(pair, factor);
    // Held requests: the factor may come from old rates, good for this job only.
    if (RequestHold::isHeld()) continue;
    std::lock_guard lock(memoMutex);
    memo[pair] = Factor{factor, Clock::now()};
  }
  return fetched;
}

void RateMemo::resetForTesting() {
  std::lock_guard lock(memoMutex);
  memo.clear();
}

}  // namespace vandrelle
