#pragma once

#include <functional>
#include <string>

#include "app/services/market/exchange_rate_service.h"
#include "platform/state/provider_container.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// Follows the base currency and the rate map of that base for a section:
// when the base changes it moves to the new base's rate map, and every
// change of either calls `onChange`. The rate map counts as empty while it
// loads or when it failed.
//
// Threads: main loop only.
class BaseRatesWatch {
 public:
  BaseRatesWatch(ProviderContainer& container, std::function<void()> onChange);

  const std::string& base() const { return base_; }
  const ExchangeRates& rates() const;

 private:
  void follow();

  ProviderContainer& container_;
  std::function<void()> onChange_;
  std::string base_;
  ScopedConnection baseWatch_;
  ScopedConnection ratesWatch_;
};

}  // namespace vandrelle
