#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// The currency a cell names: its letters upper-cased when exactly three
// remain ("usd" gives "USD"); else "EUR", "USD" or "GBP" when the cell holds
// "€", "$" or "£" ("US$" gives "USD"); else `fallback` ("EURO" keeps it).
//
// Threads: any.
std::string normalizeCurrency(std::string_view text, std::string_view fallback);

}  // namespace vandrelle
