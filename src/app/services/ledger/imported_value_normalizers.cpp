/*
 * Maps free text from restored documents onto known account types and asset classes. Both
 * normalisers trim and lower-case first, then turn "-" into "_". Account types also turn spaces
 * into "_" and need an exact table match, while asset classes fall back to word searches checked
 * in a fixed order.
 */
#include "app/services/ledger/imported_value_normalizers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text/lower_case.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {
namespace {

std::string lowerTrimmed(std::string_view text) { return toLowerCase(trimWhiteSpace(text)); }

bool normalizerContains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Thirteen exact names after normalisation; the lookup is linear and the first match wins, and no
// name is listed twice.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kAccountTypes{{
    {"checking", "checking"},
    {"savings", "savings"},
    {"broker", "broker"},
    {"equity", "equity"},
    {"line_of_credit", "line_of_credit"},
    {"investment", "broker"},
    {"asset", "broker"},
    {"credit_card", "line_of_credit"},
    {"credit_card_debt", "line_of_credit"},
    {"loan", "line_of_credit"},
    {"mortgage", "line_of_credit"},
    {"liability", "line_of_credit"},
    {"debt", "line_of_credit"},
}};

// The asset class of a normalised text that names no class exactly, by the
// words it contains, in the order of precedence.
std::string assetClassByWords(const std::string& key) {
  // Order matters here: "private equity fund" gives private_equity, while "equity fund" passes
  // every earlier rule and reaches the last one, which gives stocks.
  if (normalizerContains(key, "private") && normalizerContains(key, "equity")) return "private_equity";
  if (key == "real_estate" || normalizerContains(key, "real estate")) return "real_estate";
  if (normalizerContains(key, "stock") || normalizerContains(key, "share")) return "stocks";
  if (normalizerContains(key, "bond")) return "bonds";
  if (normalizerContains(key, "crypto") || normalizerContains(key, "btc") || normalizerContains(key, "eth")) return "cryptos";
  if (normalizerContains(key, "cash")) return "cash";
  // Credit-card text is tested before the lone "debt" rule, so "credit card debt" gives
  // credit_card_debt rather than debt.
  if (normalizerContains(key, "credit") && normalizerContains(key, "card")) return "credit_card_debt";
  if (normalizerContains(key, "mortgage")) return "mortgage";
  if (normalizerContains(key, "loan")) return "loan";
  if (normalizerContains(key, "debt") || normalizerContains(key, "liability")) return "debt";
  if (normalizerContains(key, "equity")) return "stocks";
  // No rule matched, so spaces become "_"; for example, "hedge fund" gives "hedge_fund".
  std::string id = key;
  std::replace(id.begin(), id.end(), ' ', '_');
  return id;
}

}  // namespace

std::string normalizeImportedAccountType(std::string_view text) {
  std::string key = lowerTrimmed(text);
  std::replace(key.begin(), key.end(), '-', '_');
  std::replace(key.begin(), key.end(), ' ', '_');
  for (const auto& [name, type] : kAccountTypes)
    if (key == name) return std::string(type);
  return "checking";
}

std::string normalizeImportedAssetClass(std::string_view text) {
  std::string key = lowerTrimmed(text);
  std::replace(key.begin(), key.end(), '-', '_');
  if (key.empty()) return "stocks";
  if (key == "crypto" || key == "cryptocurrency") return "cryptos";
  if (key == "private_equity") return "private_equity";
  return assetClassByWords(key);
}

}  // namespace vandrelle
