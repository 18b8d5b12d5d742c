/*
 * Turns a draft into a category with a time-based id, and filters a category list by its income
 * flag while keeping the given order.
 */
#include "app/screens/catalogues/category_choices.h"

#include "platform/text/white_space_trim.h"

namespace vandrelle::category_choices {

std::optional<Category> newCategory(const CategoryDraft& draft, std::int64_t nowMilliseconds) {
  const std::string name(trimWhiteSpace(draft.typedName));
  if (name.empty()) return std::nullopt;
  // The id is built from the given milliseconds; for example, 12345 gives "custom_12345".
  return Category("custom_" + std::to_string(nowMilliseconds), name, IconGlyph(draft.iconCodePoint),
                  ArgbColor(draft.argb), false, draft.isIncome);
}

std::vector<Category> categoriesOfTab(const std::vector<Category>& visible, bool income) {
  std::vector<Category> shown;
  for (const Category& category : visible) {
    if (category.isIncome() == income) shown.push_back(category);
  }
  return shown;
}

}  // namespace vandrelle::category_choices
