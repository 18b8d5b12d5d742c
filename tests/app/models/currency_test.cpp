/*
 * Tests the fixed Currency table: its order, and lookup by code with the name, symbol and flag
 * that come back for a sample of entries.
 */
#include "app/models/currency.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrelle {
namespace {

TEST(Currency, TableInOrder) {
  // There are 37 codes with USD first, the same entry that failed lookups return below.
  const std::vector<std::string> expected{"USD", "EUR", "GBP", "JPY", "CHF", "CAD", "AUD", "CNY", "INR", "BRL",
                                          "ZAR", "RUB", "MXN", "SGD", "HKD", "NZD", "SEK", "KRW", "TRY", "IDR",
                                          "SAR", "AED", "ARS", "COP", "PHP", "MYR", "THB", "ILS", "PLN", "DKK",
                                          "NOK", "CZK", "HUF", "RON", "BGN", "HRK", "ISK"};
  std::vector<std::string> codes;
  for (const auto& currency : Currency::currencies()) codes.push_back(currency.code());
  EXPECT_EQ(expected, codes);
}

TEST(Currency, CodeLookupIsExactAndFallsBackToUsDollar) {
  struct Case {
    const char* code;
    const char* expectedName;
    const char* expectedSymbol;
    const char* expectedFlag;
  };
  // Codes must match exactly: lowercase eur, an unknown code and the empty code all return the US
  // Dollar entry.
  const Case cases[] = {
      {"EUR", "Euro", "€", "🇪🇺"},
      {"GBP", "British Pound", "£", "🇬🇧"},
      {"CHF", "Swiss Franc", "CHF", "🇨🇭"},
      {"SAR", "Saudi Riyal", "ر.س", "🇸🇦"},
      {"PLN", "Polish Zloty", "zł", "🇵🇱"},
      {"ISK", "Icelandic Krona", "kr", "🇮🇸"},
      {"eur", "US Dollar", "$", "🇺🇸"},
      {"XYZ", "US Dollar", "$", "🇺🇸"},
      {"", "US Dollar", "$", "🇺🇸"},
  };
  for (const auto& c : cases) {
    const auto& currency = Currency::getByCode(c.code);
    EXPECT_EQ(c.expectedName, currency.name()) << c.code;
    EXPECT_EQ(c.expectedSymbol, currency.symbol()) << c.code;
    EXPECT_EQ(c.expectedFlag, currency.flag()) << c.code;
  }
}

}  // namespace
}  // namespace vandrelle
