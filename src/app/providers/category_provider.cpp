/*
 * Keeps the screens' category list backed by two stored preference lists: the user's categories in
 * map form and the ids of hidden defaults. A single UserCataloguePreferences joins those lists to
 * Category's default and custom catalogue accessors. Loading filters out user categories from the
 * old catalogue, and each operation changes the stored lists before publishing the visible list as
 * the new state.
 */
#include "app/providers/category_provider.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/providers/user_catalogue_preferences.h"
#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

// Matched by exact, case-sensitive equality, so the id "salary" and the name "Salary" are separate
// checks in separate lists.
constexpr std::array<std::string_view, 15> kLegacyIds = {
    "salary", "food",      "transport", "housing", "utilities", "education",   "investments",  "stocks",
    "bonds",  "mortgage", "dividends", "crypto",  "real_estate", "gifts", "uncategorized"};
constexpr std::array<std::string_view, 10> kLegacyNames = {
    "Salaries",     "Dividends",             "Others",         "Transfers", "Salary",
    "Restaurants and Bars", "Transportation", "Pets", "Gifts",     "Education"};

// Linear search that serves both arrays, since a std::string compares equal to a string_view with
// the same characters.
bool listed(const auto& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

const UserCataloguePreferences<Category>& categoryPreferences() {
  static const UserCataloguePreferences<Category> stored(
      {.defaults = &Category::defaultCategories,
       .custom = &Category::customCategories,
       .setCustom = &Category::setCustomCategories},
      StoredCatalogueList<Category>(
          preference_keys::kUserCustomCategories, "custom categories",
          [](const nlohmann::ordered_json& element) { return Category::fromMap(requireObjectElement(element)); },
          [](const Category& category) { return category.toMap(); }),
      StoredCatalogueList<std::string>(
          preference_keys::kUserDeletedDefaultCategories, "deleted default categories", &decodeIdElement,
          [](const std::string& id) { return nlohmann::ordered_json(id); }));
  return stored;
}

// Used by build and again after each add, so the same legacy filter applies on both paths.
std::vector<Category> loadCategories() {
  return categoryPreferences().load([](const Category& category) { return !isLegacyCategory(category); });
}

}  // namespace

// Either match is enough: a category with the id "food", or with the name "Pets", is legacy
// whatever its other field holds.
bool isLegacyCategory(const Category& category) {
  return listed(kLegacyIds, category.id()) || listed(kLegacyNames, category.name());
}

void CategoriesNotifier::addCategory(const Category& category) {
  categoryPreferences().append(category);
  // The returned list is discarded; the state comes from visible(), read after this load.
  loadCategories();
  setState(categoryPreferences().visible());
}

void CategoriesNotifier::removeCategory(const std::string& id) {
  categoryPreferences().remove(id);
  setState(categoryPreferences().visible());
}

std::vector<Category> CategoriesNotifier::build(Ref&) { return loadCategories(); }

const NotifierProvider<CategoriesNotifier> categoriesProvider;

}  // namespace vandrelle
