#pragma once

#include <string>
#include <vector>

#include "app/models/asset_class.h"
#include "platform/state/notifier.h"

namespace vandrelle {

// The asset classes screens show: the 9 defaults the user did not hide, in
// catalogue order, then the user's own classes in stored order. The notifier
// keeps AssetClass::customAssetClasses in step with the user's classes, so
// the engine's lookups by id (a user-defined liability class included) see
// them from its first build on; building needs the loaded preference store
// only (no database), so start-up may build it before the background
// maintenance runs.
//
// Preferences: `user_custom_asset_classes` (map forms) and
// `user_deleted_default_asset_classes` (hidden ids), both JSON arrays.
//
// The operations run to their end at once; the preference writes they start
// are not awaited. Threads: main loop only.
class AssetClassesNotifier : public Notifier<std::vector<AssetClass>> {
 public:
  // Appends a user class and stores the list.
  void addClass(const AssetClass& assetClass);
  // Hides the default with this id, else deletes the user classes with it.
  void removeClass(const std::string& id);

 protected:
  std::vector<AssetClass> build(Ref& ref) override;
};
extern const NotifierProvider<AssetClassesNotifier> assetClassesProvider;

}  // namespace vandrelle
