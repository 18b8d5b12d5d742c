/*
 * Stores the base currency behind its notifier, and fetches exchange rates through
 * ExchangeRateService, with one provider per base code.
 */
#include "app/providers/exchange_rate_provider.h"

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "app/services/stored_base_currency.h"

namespace vandrelle {

void BaseCurrencyNotifier::set(std::string code) {
  setState(code);
  AppStorage::setString(preference_keys::kUserBaseCurrency, code);
}

std::string BaseCurrencyNotifier::build(Ref&) { return storedBaseCurrency(); }

const NotifierProvider<BaseCurrencyNotifier> baseCurrencyProvider;

// The lambda ignores Ref and watches nothing, so only an invalidation fetches again.
const FutureProviderFamily<ExchangeRates, std::string> exchangeRatesProvider(
    [](Ref&, const std::string& base) { return ExchangeRateService::getRates(base); });

}  // namespace vandrelle
