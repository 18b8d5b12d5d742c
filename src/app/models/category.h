#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/models/argb_color.h"
#include "app/models/icon_glyph.h"

namespace vandrelle {

// A transaction category. Transactions, budgets and recurring series store a
// category's NAME; `getByName` turns a stored name back into a category.
// Entries are identified by `id`; there is no equality of their own.
//
// The default catalogue is fixed. The user's own categories are one
// process-wide list, set by the catalogue notifier and read everywhere.
// Threads: any; the user list is guarded by a mutex.
class Category {
 public:
  Category(std::string id, std::string name, IconGlyph icon, ArgbColor color, bool isInvestment = false,
           bool isIncome = false);

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  const IconGlyph& icon() const { return icon_; }
  ArgbColor color() const { return color_; }
  bool isInvestment() const { return isInvestment_; }
  bool isIncome() const { return isIncome_; }

  // The 21 default categories in display order.
  static const std::vector<Category>& defaultCategories();

  // The user's categories, in their order; empty until the notifier sets them.
  static std::vector<Category> customCategories();
  static void setCustomCategories(std::vector<Category> categories);

  // The defaults, then the user's categories.
  static std::vector<Category> allCategories();
  // allCategories without investment categories.
  static std::vector<Category> checkingCategories();

  // The first default, then the first user category, whose name equals `name`
  // ignoring letter case; "Uncategorized" when none does. Never fails.
  static Category getByName(const std::string& name);

  // The map form kept in the preferences, keys in this order: id, name,
  // iconCodePoint, iconFontFamily, colorValue, isInvestment, isIncome.
  nlohmann::ordered_json toMap() const;
  // Throws std::invalid_argument naming the field when a field has the wrong
  // type: id and name must be text, iconCodePoint and colorValue integers.
  static Category fromMap(const nlohmann::ordered_json& map);

 private:
  std::string id_;
  std::string name_;
  IconGlyph icon_;
  ArgbColor color_;
  bool isInvestment_;
  bool isIncome_;
};

}  // namespace vandrelle
