/*
 * Builds a money field's options. The prefix is the sign, then the currency's symbol, then a
 * space: sign "+" and symbol S give "+S ".
 */
#include "app/screens/budgeting/planning_money_field.h"

#include "app/services/market/exchange_rate_service.h"

namespace vandrelle {

LabeledTextField::Options moneyField(const std::string& currency, std::function<void()> onSubmit,
                                     const std::string& sign) {
  return {.prefix = sign + ExchangeRateService::symbolFor(currency) + " ",
          .numeric = true,
          .onSubmit = std::move(onSubmit)};
}

}  // namespace vandrelle
