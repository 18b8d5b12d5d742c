/*
 * Turns a grouping key into a donut label: labelForAssetClass lower-cases the key, looks it up in
 * the asset or debt table for the side, and otherwise builds the label by splitting the key with
 * pieces and capitalising each piece in capitalisedWords.
 */
#include "app/widgets/charts/asset_class_label.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/format/first_letter.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

struct KnownLabel {
  std::string_view key;
  std::string_view label;
};

// Keys are lower case because lookups use the lower-cased key; several spellings share one label,
// e.g. "crypto" and "cryptocurrency" both give "Cryptos".
constexpr KnownLabel kAssetLabels[] = {
    {"stocks", "Stocks"},
    {"bonds", "Bonds"},
    {"cash", "Cash"},
    {"real_estate", "Real Estate"},
    {"real estate", "Real Estate"},
    {"cryptos", "Cryptos"},
    {"crypto", "Cryptos"},
    {"cryptocurrency", "Cryptos"},
    {"private_equity", "Private Equity"},
    {"private equity", "Private Equity"},
    {"debt", "Debt"},
};

constexpr KnownLabel kDebtLabels[] = {
    {"credit_card_debt", "Credit Card"},
    {"line_of_credit", "Line of Credit"},
    {"margin_debt", "Margin Debt"},
    {"overdraft", "Overdraft"},
};

// A linear scan that returns the first entry whose key matches exactly, or null when none does.
template <std::size_t N>
const KnownLabel* find(const KnownLabel (&table)[N], std::string_view key) {
  for (const KnownLabel& known : table) {
    if (known.key == key) return &known;
  }
  return nullptr;
}

// The pieces of `text` between runs of underscores and Unicode white space;
// a separator at either end leaves an empty piece there.
std::vector<std::string_view> pieces(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::vector<std::string_view> result;
  std::int32_t pieceStart = 0;
  bool inSeparator = false;
  for (std::int32_t at = 0; at < length;) {
    std::int32_t next = at;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    // An invalid UTF-8 sequence leaves c negative, so the c >= 0 test keeps it away from
    // u_isUWhiteSpace and it counts as ordinary text.
    const bool separates = c == '_' || (c >= 0 && u_isUWhiteSpace(c));
    // A piece closes only where a separator run begins: "a__b" gives "a" and "b", and a leading
    // "_" first closes an empty piece.
    if (separates && !inSeparator) result.push_back(text.substr(pieceStart, at - pieceStart));
    if (!separates && inSeparator) pieceStart = at;
    inSeparator = separates;
    at = next;
  }
  result.push_back(inSeparator ? std::string_view() : text.substr(pieceStart));
  return result;
}

std::string capitalisedWords(std::string_view lowerCaseKey) {
  std::string label;
  bool first = true;
  for (std::string_view piece : pieces(lowerCaseKey)) {
    if (!first) label += ' ';
    label += upperCaseFirst(piece);
    first = false;
  }
  return label;
}

}  // namespace

std::string labelForAssetClass(const std::string& key, AllocationSide side) {
  if (key.empty()) return "Unknown";
  const std::string lower = toLowerCase(key);
  // The debt side searches only kDebtLabels, so a key such as "stocks" there falls through to
  // capitalisedWords and gives "Stocks".
  const KnownLabel* known = side == AllocationSide::kAssets ? find(kAssetLabels, lower) : find(kDebtLabels, lower);
  return known ? std::string(known->label) : capitalisedWords(lower);
}

}  // namespace vandrelle
