#pragma once

#include <string>
#include <vector>

#include "app/models/category.h"
#include "platform/state/notifier.h"

namespace vandrelle {

// The categories screens show: the 21 defaults the user did not hide, in
// catalogue order, then the user's own categories in stored order. The
// notifier keeps Category::customCategories in step with the user's
// categories, so lookups by name see them from its first build on; building
// needs the loaded preference store only (no database), so start-up may build
// it before anything else runs.
//
// Preferences: `user_custom_categories` (map forms) and
// `user_deleted_default_categories` (hidden ids), both JSON arrays. User
// categories whose id or name belongs to the old catalogue (compared exactly)
// are dropped when loading.
//
// The operations run to their end at once; the preference writes they start
// are not awaited. Threads: main loop only.
class CategoriesNotifier : public Notifier<std::vector<Category>> {
 public:
  // Appends a user category, stores the list, then loads everything again
  // (so a category of the old catalogue is stored but never shown).
  void addCategory(const Category& category);
  // Hides the default with this id, else deletes the user categories with it.
  void removeCategory(const std::string& id);

 protected:
  std::vector<Category> build(Ref& ref) override;
};
extern const NotifierProvider<CategoriesNotifier> categoriesProvider;

// True for a category of the old catalogue, which the notifier drops.
bool isLegacyCategory(const Category& category);

}  // namespace vandrelle
