/*
 * Keeps one watch on the base currency and a second on that base's rate map. The second is
 * replaced whenever the base changes, and each change of either watch calls onChange.
 */
#include "app/screens/home/base_rates_watch.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/screens/home/shown_value.h"

namespace vandrelle {

BaseRatesWatch::BaseRatesWatch(ProviderContainer& container, std::function<void()> onChange)
    : container_(container), onChange_(std::move(onChange)) {
  baseWatch_ = container_.watch(baseCurrencyProvider, [this] {
    follow();
    // follow runs before onChange, so the callback's rates() already reads the new base's map.
    onChange_();
  });
  follow();
}

void BaseRatesWatch::follow() {
  const std::string& base = container_.read(baseCurrencyProvider);
  // An unchanged base keeps its existing watch.
  if (base == base_ && ratesWatch_.connected()) return;
  base_ = base;
  ratesWatch_ = container_.watch(exchangeRatesProvider(base_), [this] { onChange_(); });
}

const ExchangeRates& BaseRatesWatch::rates() const {
  // A static empty map, so the returned reference outlives the call.
  static const ExchangeRates kNone;
  return shownDataOr(container_.read(exchangeRatesProvider(base_)), kNone);
}

}  // namespace vandrelle
