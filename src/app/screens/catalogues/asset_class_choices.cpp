/*
 * Holds the asset-class rules that do not depend on widgets: deriving ids, checking for taken
 * names, making new classes, and preparing tabs, tags and empty text. `newAssetClass` and
 * `idIsTaken` both compare derived ids, not names, so typing "Real Estate" collides with the
 * default "real_estate". The tab and tag helpers feed the catalogue page's cards.
 */
#include "app/screens/catalogues/asset_class_choices.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/text/lower_case.h"

namespace vandrelle::asset_class_choices {
namespace {

constexpr std::array<std::string_view, 9> kDefaultIds = {
    "cash", "stocks", "bonds", "real_estate", "cryptos", "private_equity", "loan", "mortgage", "credit_card_debt"};

}  // namespace

std::string derivedId(const std::string& name) {
  std::string id = toLowerCase(name);
  // Only the plain space character is replaced; tabs and other whitespace stay in the id.
  std::replace(id.begin(), id.end(), ' ', '_');
  return id;
}

std::optional<AssetClass> newAssetClass(const AssetClassDraft& draft, const std::vector<AssetClass>& existing) {
  // An empty name is rejected before any id is derived or compared.
  if (draft.typedName.empty() || idIsTaken(draft.typedName, existing)) return std::nullopt;
  return AssetClass(derivedId(draft.typedName), draft.typedName, draft.isLiability, draft.usesAppreciationRate);
}

bool idIsTaken(const std::string& typedName, const std::vector<AssetClass>& existing) {
  const std::string id = derivedId(typedName);
  return std::any_of(existing.begin(), existing.end(), [&](const AssetClass& other) { return other.id() == id; });
}

bool isDefaultId(const std::string& id) {
  return std::find(kDefaultIds.begin(), kDefaultIds.end(), id) != kDefaultIds.end();
}

std::string tags(const AssetClass& assetClass) {
  std::string joined;
  if (isDefaultId(assetClass.id())) joined = "System Default";
  // A default class with an appreciation rate gives "System Default • Appreciation Rate"; a user
  // class with one gives just "Appreciation Rate".
  if (assetClass.usesAppreciationRate()) joined += (joined.empty() ? "" : " • ") + std::string("Appreciation Rate");
  return joined;
}

std::vector<AssetClass> classesOfTab(const std::vector<AssetClass>& visible, bool liabilities) {
  std::vector<AssetClass> shown;
  for (const AssetClass& assetClass : visible) {
    if (assetClass.isLiability() == liabilities) shown.push_back(assetClass);
  }
  return shown;
}

std::string emptyTabText(bool liabilities) {
  return std::string("No ") + (liabilities ? "liability" : "asset") + " classes found.";
}

}  // namespace vandrelle::asset_class_choices
