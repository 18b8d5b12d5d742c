#pragma once

#include <optional>
#include <string_view>

namespace vandrelle {

// The display symbol of an ISO 4217 code from the application's own fixed
// table of 160 currencies ("EUR" → "€", "CHF" → "CHF"); nothing for a code
// outside it. Codes are compared exactly, so "eur" is not in the table.
std::optional<std::string_view> currencySymbol(std::string_view code);

}  // namespace vandrelle
