/*
 * Holds the categories: a fixed default list and the user's list live together in one process-wide
 * UserCatalogue created on first use, and every static method reads or sets it. getByName resolves
 * stored names, while toMap and fromMap convert to and from the preference map.
 */
#include "app/models/category.h"

#include <utility>

#include "app/models/catalogue_map_fields.h"
#include "app/models/user_catalogue.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

constexpr char kCategoryKind[] = "Category";

// Every entry built here has isInvestment false, so investment categories can come only from the
// user's list.
Category entry(const char* id, const char* name, std::uint32_t codePoint, std::uint32_t color, bool isIncome) {
  return Category(id, name, IconGlyph(codePoint), ArgbColor(color), false, isIncome);
}

// "Others" and "Transfers" each appear as income and as expense, and getByName returns the earlier
// one, so "others" gives others_income and "transfers" the expense transfers. Uncategorized must
// stay last because getByName falls back to back().
std::vector<Category> makeDefaults() {
  return {
      entry("salaries", "Salary", 0xF02C7, 0xFF4CAF50, true),
      entry("dividends_checking", "Dividends", 0xF0058, 0xFF2196F3, true),
      entry("gifts_received", "Gifts Received", 0xF61A, 0xFFEC407A, true),
      entry("others_income", "Others", 0xF8D9, 0xFFFF9800, true),
      entry("housing_utilities", "Housing and Utilities", 0xF7F5, 0xFFFF9800, false),
      entry("groceries", "Groceries", 0xF0171, 0xFFFF5722, false),
      entry("restorants_bars", "Restaurants and Bars", 0xF0108, 0xFFF44336, false),
      entry("transports", "Transportation", 0xF6B3, 0xFF2196F3, false),
      entry("shopping", "Shopping", 0xF016F, 0xFFE91E63, false),
      entry("entertainment", "Entertainment", 0xF8E7, 0xFF9C27B0, false),
      entry("travel", "Travel", 0xF772, 0xFFFFC107, false),
      entry("health", "Health", 0xF738, 0xFF00BCD4, false),
      entry("education", "Education", 0xF012E, 0xFF3F51B5, false),
      entry("pets", "Pets", 0xF0077, 0xFF795548, false),
      entry("gifts_given", "Gifts", 0xF61A, 0xFF9C27B0, false),
      entry("subscriptions", "Subscriptions", 0xF00F7, 0xFF607D8B, false),
      entry("debt_repayment", "Debt Repayment", 0xF588, 0xFF795548, false),
      entry("others_expense", "Others", 0xF8D9, 0xFF9E9E9E, false),
      entry("transfers", "Transfers", 0xF01FA, 0xFF9E9E9E, false),
      entry("transfers_income", "Transfers", 0xF01FA, 0xFF9E9E9E, true),
      Category("uncategorized", "Uncategorized", IconGlyph(0xF7E4, IconGlyph::kMaterialIcons, true),
               ArgbColor(0xFF757575)),
  };
}

UserCatalogue<Category>& categoryCatalogue() {
  // A function-local static, built from the defaults once on first call and shared by every later
  // call.
  static UserCatalogue<Category> categories(makeDefaults());
  return categories;
}

}  // namespace

Category::Category(std::string id, std::string name, IconGlyph icon, ArgbColor color, bool isInvestment,
                   bool isIncome)
    : id_(std::move(id)),
      name_(std::move(name)),
      icon_(std::move(icon)),
      color_(color),
      isInvestment_(isInvestment),
      isIncome_(isIncome) {}

const std::vector<Category>& Category::defaultCategories() { return categoryCatalogue().defaults(); }

std::vector<Category> Category::customCategories() { return categoryCatalogue().custom(); }

void Category::setCustomCategories(std::vector<Category> categories) {
  categoryCatalogue().setCustom(std::move(categories));
}

std::vector<Category> Category::allCategories() { return categoryCatalogue().all(); }

std::vector<Category> Category::checkingCategories() {
  std::vector<Category> checking;
  // allCategories returns a fresh vector that the loop keeps alive, so moving its elements out
  // takes nothing from the catalogue.
  for (auto& category : allCategories()) {
    if (!category.isInvestment()) checking.push_back(std::move(category));
  }
  return checking;
}

Category Category::getByName(const std::string& name) {
  const std::string wanted = toLowerCase(name);
  // Both sides are lowered, so "GROCERIES" finds Groceries.
  const auto found = categoryCatalogue().find([&](const Category& category) { return toLowerCase(category.name()) == wanted; });
  return found ? *found : defaultCategories().back();
}

nlohmann::ordered_json Category::toMap() const {
  nlohmann::ordered_json map;
  map["id"] = id_;
  map["name"] = name_;
  map["iconCodePoint"] = icon_.codePoint();
  // A missing font family is written as JSON null, which fromMap's optionalText reads back as
  // none.
  map["iconFontFamily"] = icon_.fontFamily() ? nlohmann::ordered_json(*icon_.fontFamily()) : nullptr;
  map["colorValue"] = color_.value();
  map["isInvestment"] = isInvestment_;
  map["isIncome"] = isIncome_;
  return map;
}

Category Category::fromMap(const nlohmann::ordered_json& map) {
  using namespace catalogue_map_fields;
  // Function arguments are evaluated in an unspecified order, so when several fields are wrong,
  // which one the exception names is not fixed; absent flags read as false.
  return Category(requiredText(map, kCategoryKind, "id"), requiredText(map, kCategoryKind, "name"),
                  IconGlyph(static_cast<std::uint32_t>(requiredInteger(map, kCategoryKind, "iconCodePoint")),
                            optionalText(map, kCategoryKind, "iconFontFamily")),
                  ArgbColor(requiredInteger(map, kCategoryKind, "colorValue")), flag(map, kCategoryKind, "isInvestment"),
                  flag(map, kCategoryKind, "isIncome"));
}

}  // namespace vandrelle
