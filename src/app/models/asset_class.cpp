#include "app/models/asset_class.h"

#include <mutex>
#include <utility>

#include "app/models/catalogue_map_fields.h"

namespace vandrelle {
namespace {

constexpr char kKind[] = "Asset class";

std::mutex customMutex;
std::vector<AssetClass> custom;  // guarded by customMutex

}  // namespace

AssetClass::AssetClass(std::string id, std::string name, bool isLiability, bool usesAppreciationRate)
    : id_(std::move(id)),
      name_(std::move(name)),
      isLiability_(isLiability),
      usesAppreciationRate_(usesAppreciationRate) {}

const std::vector<AssetClass>& AssetClass::defaultAssetClasses() {
  static const std::vector<AssetClass> defaults{
      {"cash", "Cash", false, false},
      {"stocks", "Stocks", false, false},
      {"bonds", "Bonds", false, false},
      {"real_estate", "Real Estate", false, true},
      {"cryptos", "Cryptos", false, false},
      {"private_equity", "Private Equity", false, true},
      {"loan", "Loan", true, true},
      {"mortgage", "Mortgage", true, true},
      {"credit_card_debt", "Credit Card Debt", true, true},
  };
  return defaults;
}

std::vector<AssetClass> AssetClass::customAssetClasses() {
  std::lock_guard lock(customMutex);
  return custom;
}

void AssetClass::setCustomAssetClasses(std::vector<AssetClass> classes) {
  std::lock_guard lock(customMutex);
  custom = std::move(classes);
}

std::vector<AssetClass> AssetClass::allAssetClasses() {
  std::vector<AssetClass> all = defaultAssetClasses();
  const auto user = customAssetClasses();
  all.insert(all.end(), user.begin(), user.end());
  return all;
}

AssetClass AssetClass::getById(const std::string& id) {
  const auto& defaults = defaultAssetClasses();
  for (const auto& assetClass : defaults) {
    if (assetClass.id() == id) return assetClass;
  }
  {
    std::lock_guard lock(customMutex);
    for (const auto& assetClass : custom) {
      if (assetClass.id() == id) return assetClass;
    }
  }
  return defaults.front();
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
  return AssetClass(requiredText(map, kKind, "id"), requiredText(map, kKind, "name"),
                    flag(map, kKind, "isLiability"), flag(map, kKind, "usesAppreciationRate"));
}

}  // namespace vandrelle
