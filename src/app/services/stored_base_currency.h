#pragma once

#include <string>

namespace vandrelle {

// The base currency the user chose: the preference user_base_currency, "EUR"
// when it is unset or empty. The one reading of it; reports read it once at
// the start of each call.
//
// Threads: any.
std::string storedBaseCurrency();

}  // namespace vandrelle
