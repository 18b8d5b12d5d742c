#include "app/services/ledger/imported_value_normalizers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text/lower_case.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {
namespace {

std::string lowerTrimmed(std::string_view text) { return toLowerCase(trimWhiteSpace(text)); }

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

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
  if (contains(key, "private") && contains(key, "equity")) return "private_equity";
  if (key == "real_estate" || contains(key, "real estate")) return "real_estate";
  if (contains(key, "stock") || contains(key, "share")) return "stocks";
  if (contains(key, "bond")) return "bonds";
  if (contains(key, "crypto") || contains(key, "btc") || contains(key, "eth")) return "cryptos";
  if (contains(key, "cash")) return "cash";
  if (contains(key, "credit") && contains(key, "card")) return "credit_card_debt";
  if (contains(key, "mortgage")) return "mortgage";
  if (contains(key, "loan")) return "loan";
  if (contains(key, "debt") || contains(key, "liability")) return "debt";
  if (contains(key, "equity")) return "stocks";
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
