/*
 * Keeps the screens' asset-class list backed by two stored preference lists: the user's classes in
 * map form and the ids of hidden defaults. A single UserCataloguePreferences joins those lists to
 * AssetClass's default and custom catalogue accessors. Building loads through it; each operation
 * first changes the stored lists through it, then publishes its visible list as the new state.
 */
#include "app/providers/asset_class_provider.h"

#include "app/providers/user_catalogue_preferences.h"
#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

// Built once, on the first call, as a function-local static; user-class elements pass through
// requireObjectElement before AssetClass::fromMap, and hidden ids are written back as plain JSON
// strings.
const UserCataloguePreferences<AssetClass>& assetClassPreferences() {
  static const UserCataloguePreferences<AssetClass> stored(
      {.defaults = &AssetClass::defaultAssetClasses,
       .custom = &AssetClass::customAssetClasses,
       .setCustom = &AssetClass::setCustomAssetClasses},
      StoredCatalogueList<AssetClass>(
          preference_keys::kUserCustomAssetClasses, "custom asset classes",
          [](const nlohmann::ordered_json& element) { return AssetClass::fromMap(requireObjectElement(element)); },
          [](const AssetClass& assetClass) { return assetClass.toMap(); }),
      StoredCatalogueList<std::string>(
          preference_keys::kUserDeletedDefaultAssetClasses, "deleted default asset classes", &decodeIdElement,
          [](const std::string& id) { return nlohmann::ordered_json(id); }));
  return stored;
}

}  // namespace

void AssetClassesNotifier::addClass(const AssetClass& assetClass) {
  assetClassPreferences().append(assetClass);
  // visible() is read only after append, so the published state is computed from the changed
  // store.
  setState(assetClassPreferences().visible());
}

void AssetClassesNotifier::removeClass(const std::string& id) {
  assetClassPreferences().remove(id);
  setState(assetClassPreferences().visible());
}

std::vector<AssetClass> AssetClassesNotifier::build(Ref&) {
  // The filter accepts every class, so unlike categories no stored user class is dropped when
  // loading.
  return assetClassPreferences().load([](const AssetClass&) { return true; });
}

const NotifierProvider<AssetClassesNotifier> assetClassesProvider;

}  // namespace vandrelle
