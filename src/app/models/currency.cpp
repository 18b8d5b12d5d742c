/*
 * Defines the fixed currency table: each Currency computes its flag text from its code when built,
 * currencies() keeps the entries in a static vector, and getByCode looks codes up through an index
 * of pointers into that vector, built on first use.
 */
#include "app/models/currency.h"

#include <unordered_map>
#include <utility>

namespace vandrelle {
namespace {

// UTF-8 of the regional indicator symbol for an ASCII capital letter.
std::string regionalIndicator(char letter) {
  // Regional indicators start at U+1F1E6 for 'A', so 'C' gives U+1F1E8; the letter must be A–Z.
  const char32_t codePoint = U'\U0001F1E6' + static_cast<char32_t>(letter - 'A');
  // Every regional indicator encodes to four UTF-8 bytes that share the first two, so only the
  // last two are computed from the code point.
  return {static_cast<char>(0xF0), static_cast<char>(0x9F), static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
          static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// at() throws std::out_of_range for a code shorter than two characters; "EUR" uses E and U.
std::string flagOf(const std::string& code) { return regionalIndicator(code.at(0)) + regionalIndicator(code.at(1)); }

}  // namespace

Currency::Currency(std::string code, std::string name, std::string symbol)
    : code_(std::move(code)), name_(std::move(name)), symbol_(std::move(symbol)), flag_(flagOf(code_)) {}

const std::vector<Currency>& Currency::currencies() {
  static const std::vector<Currency> table{
      {"USD", "US Dollar", "$"},
      {"EUR", "Euro", "€"},
      {"GBP", "British Pound", "£"},
      {"JPY", "Japanese Yen", "¥"},
      {"CHF", "Swiss Franc", "CHF"},
      {"CAD", "Canadian Dollar", "$"},
      {"AUD", "Australian Dollar", "$"},
      {"CNY", "Chinese Yuan", "¥"},
      {"INR", "Indian Rupee", "₹"},
      {"BRL", "Brazilian Real", "R$"},
      {"ZAR", "South African Rand", "R"},
      {"RUB", "Russian Ruble", "₽"},
      {"MXN", "Mexican Peso", "$"},
      {"SGD", "Singapore Dollar", "$"},
      {"HKD", "Hong Kong Dollar", "$"},
      {"NZD", "New Zealand Dollar", "$"},
      {"SEK", "Swedish Krona", "kr"},
      {"KRW", "South Korean Won", "₩"},
      {"TRY", "Turkish Lira", "₺"},
      {"IDR", "Indonesian Rupiah", "Rp"},
      {"SAR", "Saudi Riyal", "ر.س"},
      {"AED", "UAE Dirham", "د.إ"},
      {"ARS", "Argentine Peso", "$"},
      {"COP", "Colombian Peso", "$"},
      {"PHP", "Philippine Peso", "₱"},
      {"MYR", "Malaysian Ringgit", "RM"},
      {"THB", "Thai Baht", "฿"},
      {"ILS", "Israeli New Shekel", "₪"},
      {"PLN", "Polish Zloty", "zł"},
      {"DKK", "Danish Krone", "kr"},
      {"NOK", "Norwegian Krone", "kr"},
      {"CZK", "Czech Koruna", "Kč"},
      {"HUF", "Hungarian Forint", "Ft"},
      {"RON", "Romanian Leu", "lei"},
      {"BGN", "Bulgarian Lev", "лв"},
      {"HRK", "Croatian Kuna", "kn"},
      {"ISK", "Icelandic Krona", "kr"},
  };
  return table;
}

const std::vector<std::string>& Currency::sheetCodes() {
  static const std::vector<std::string> codes{"EUR", "USD", "GBP", "CHF", "JPY", "CAD", "AUD",
                                              "SEK", "NOK", "DKK", "PLN", "CZK", "HUF", "RON",
                                              "INR", "BRL", "CNY", "KRW", "TRY", "MXN", "SGD"};
  return codes;
}

const Currency& Currency::getByCode(const std::string& code) {
  // The index points into the static table, which lives for the whole process, so the pointers
  // stay valid; emplace keeps the first entry of a repeated code.
  static const std::unordered_map<std::string, const Currency*> byCode = [] {
    std::unordered_map<std::string, const Currency*> index;
    for (const auto& currency : currencies()) index.emplace(currency.code(), &currency);
    return index;
  }();
  const auto found = byCode.find(code);
  // The match is case-sensitive: "eur" finds nothing and yields the US Dollar.
  return found == byCode.end() ? *byCode.at("USD") : *found->second;
}

}  // namespace vandrelle
