/*
 * Backs AssetClass's static catalogue functions with one function-local UserCatalogue seeded with
 * nine default classes, and converts a class to and from its preference map. Lookups by id fall
 * back to the first default, and map reading goes through the shared catalogue field helpers with
 * "Asset class" as the kind.
 */
#include "app/models/asset_class.h"

#include <utility>

#include "app/models/catalogue_map_fields.h"
#include "app/models/user_catalogue.h"

namespace vandrelle {
namespace {

// Kind name given to every field reader in fromMap.
constexpr char kAssetClassKind[] = "Asset class";

UserCatalogue<AssetClass>& assetClassCatalogue() {
  // Each entry is id, name, isLiability, usesAppreciationRate; the order is the display order,
  // with "cash" first, which getById's fallback relies on.
  static UserCatalogue<AssetClass> classes({
      {"cash", "Cash", false, false},
      {"stocks", "Stocks", false, false},
      {"bonds", "Bonds", false, false},
      {"real_estate", "Real Estate", false, true},
      {"cryptos", "Cryptos", false, false},
      {"private_equity", "Private Equity", false, true},
      {"loan", "Loan", true, true},
      {"mortgage", "Mortgage", true, true},
      {"credit_card_debt", "Credit Card Debt", true, true},
  });
  return classes;
}

}  // namespace

AssetClass::AssetClass(std::string id, std::string name, bool isLiability, bool usesAppreciationRate)
    : id_(std::move(id)),
      name_(std::move(name)),
      isLiability_(isLiability),
      usesAppreciationRate_(usesAppreciationRate) {}

const std::vector<AssetClass>& AssetClass::defaultAssetClasses() { return assetClassCatalogue().defaults(); }

std::vector<AssetClass> AssetClass::customAssetClasses() { return assetClassCatalogue().custom(); }

void AssetClass::setCustomAssetClasses(std::vector<AssetClass> classes) { assetClassCatalogue().setCustom(std::move(classes)); }

std::vector<AssetClass> AssetClass::allAssetClasses() { return assetClassCatalogue().all(); }

AssetClass AssetClass::getById(const std::string& id) {
  const auto found = assetClassCatalogue().find([&](const AssetClass& assetClass) { return assetClass.id() == id; });
  // With no match the first default, "cash", is returned as a copy.
  return found ? *found : defaultAssetClasses().front();
}

nlohmann::ordered_json AssetClass::toMap() const {
  nlohmann::ordered_json map;
  map["id"] = id_;
  map["name"] = name_;
  map["isLiability"] = isLiability_;
  map["usesAppreciationRate"] = usesAppreciationRate_;
  return map;
}

AssetClass AssetClass::fromMap(const nlohmann::ordered_json& map) {
  using namespace catalogue_map_fields;
  return AssetClass(requiredText(map, kAssetClassKind, "id"), requiredText(map, kAssetClassKind, "name"),
                    flag(map, kAssetClassKind, "isLiability"), flag(map, kAssetClassKind, "usesAppreciationRate"));
}

}  // namespace vandrelle
