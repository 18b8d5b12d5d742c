/*
 * Reads the stored base currency, falling back to "EUR" when the preference is missing or empty.
 */
#include "app/services/stored_base_currency.h"

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"

namespace vandrelle {

std::string storedBaseCurrency() {
  auto stored = AppStorage::getString(preference_keys::kUserBaseCurrency);
  return stored && !stored->empty() ? *stored : "EUR";
}

}  // namespace vandrelle
