#pragma once

#include <string>
#include <vector>

namespace vandrelle::holding_sheet {

// The currency menu of the sheet: EUR, USD, GBP, CHF, JPY, CAD, AUD, SEK,
// NOK, DKK, PLN, CZK, HUF, RON, INR, BRL, CNY, KRW, TRY, MXN, SGD, each
// shown as its bare code; a `current` code outside them comes last, so an
// edited holding keeps the currency it has.
std::vector<std::string> holdingCurrencyMenu(const std::string& current);

}  // namespace vandrelle::holding_sheet
