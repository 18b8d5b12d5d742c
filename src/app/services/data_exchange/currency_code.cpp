/*
 * Maps a currency cell to a three-letter code by trying three things in turn: the cell's letters,
 * then the signs in kSigns, then the caller's fallback.
 */
#include "app/services/data_exchange/currency_code.h"

#include <array>
#include <utility>

#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSigns{{
    {"\xE2\x82\xAC", "EUR"},  // €
    {"$", "USD"},
    {"\xC2\xA3", "GBP"},  // £
}};

}  // namespace

std::string normalizeCurrency(std::string_view text, std::string_view fallback) {
  std::string letters;
  for (char c : trimAsciiSpace(text)) {
    if (isAsciiLetter(c)) letters += asciiUpper(c);
  }
  // Letters are gathered across the whole trimmed cell and spaces are ignored, so "u s d" also
  // gives "USD".
  if (letters.size() == 3) return letters;
  // A cell that holds several signs takes the first one in kSigns order, so "€" wins over "$".
  for (const auto& [sign, code] : kSigns) {
    if (text.find(sign) != std::string_view::npos) return std::string(code);
  }
  return std::string(fallback);
}

}  // namespace vandrelle
