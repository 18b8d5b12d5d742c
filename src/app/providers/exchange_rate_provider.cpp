#include "app/providers/exchange_rate_provider.h"

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

constexpr char kDefaultBaseCurrency[] = "EUR";

}  // namespace

void BaseCurrencyNotifier::set(std::string code) {
  setState(code);
  AppStorage::setString(preference_keys::kUserBaseCurrency, code);
}

std::string BaseCurrencyNotifier::build(Ref&) {
  auto stored = AppStorage::getString(preference_keys::kUserBaseCurrency);
  return stored && !stored->empty() ? *stored : kDefaultBaseCurrency;
}

const NotifierProvider<BaseCurrencyNotifier> baseCurrencyProvider;

const FutureProviderFamily<ExchangeRates, std::string> exchangeRatesProvider(
    [](Ref&, const std::string& base) { return ExchangeRateService::getRates(base); });

}  // namespace vandrelle
