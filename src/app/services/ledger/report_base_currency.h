#pragma once

#include <string>

namespace vandrelle {

// The base currency of the reports: the preference user_base_currency, "EUR"
// when it is unset or empty. Read once at the start of each report call.
//
// Threads: any.
std::string reportBaseCurrency();

}  // namespace vandrelle
