#pragma once

#include <string>

#include "app/services/market/exchange_rate_service.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"

namespace vandrelle {

// The base currency of totals and reports, kept in the preference
// `user_base_currency`: the stored code when it is there and not empty, else
// "EUR". Read once, when the provider is first used. The reports read the
// preference themselves, so nothing watches this provider to compute again.
//
// Threads: main loop only.
class BaseCurrencyNotifier : public Notifier<std::string> {
 public:
  // The value changes at once; the preference write is not awaited.
  void set(std::string code);

 protected:
  std::string build(Ref& ref) override;
};
extern const NotifierProvider<BaseCurrencyNotifier> baseCurrencyProvider;

// The rate map of a base currency (units of each currency per unit of the
// base), fetched once per base and again only when invalidated; a failed
// download gives the base alone at 1.
extern const FutureProviderFamily<ExchangeRates, std::string> exchangeRatesProvider;

}  // namespace vandrelle
