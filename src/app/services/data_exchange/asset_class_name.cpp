/*
 * Classifies free cell text by substring tests on lower-cased text, so a matching word anywhere in
 * the cell counts.
 */
#include "app/services/data_exchange/asset_class_name.h"

#include <algorithm>
#include <initializer_list>

#include "platform/text/ascii.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

}  // namespace

bool isLiabilityAssetClass(std::string_view text) {
  return containsAny(toLowerCase(text), {"debt", "loan", "liability", "mortgage", "credit"});
}

std::string normalizeAssetClass(std::string_view text) {
  std::string key = toLowerCase(trimAsciiSpace(text));
  if (key.empty()) return "stocks";
  // The order of the tests decides the result: "Private Equity" is caught here before the later
  // "equity" rule would give stocks, and "Real Estate Debt" gives real_estate because "real" is
  // tested before the debt words.
  if (contains(key, "private") && contains(key, "equity")) return "private_equity";
  if (containsAny(key, {"stock", "share"})) return "stocks";
  if (contains(key, "bond")) return "bonds";
  if (containsAny(key, {"crypto", "btc", "eth"})) return "cryptos";
  if (contains(key, "cash")) return "cash";
  if (contains(key, "real")) return "real_estate";
  if (isLiabilityAssetClass(key)) return "debt";
  if (contains(key, "equity")) return "stocks";
  // Unmatched text is only trimmed, lower-cased and joined with underscores, so "Gold Coins" gives
  // "gold_coins".
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

}  // namespace vandrelle
