#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/models/category.h"
#include "platform/async/task.h"

namespace vandrelle {

// Keyword -> category name pairs in insertion order, which decides ties.
using CategoryRules = std::vector<std::pair<std::string, std::string>>;

// Gives imported transactions a category name. `categorize` finds one by
// keyword in a description: first among the rules the user's imports have
// taught it (the preference user_categorization_rules), then in a built-in
// table of merchant and purpose words; `normalizeCategory` maps a category
// text found in a file onto the name of an existing category.
//
// Keywords match anywhere in the normalised description, also inside longer
// words ("bar" matches in "barbiere"); the longest keyword wins and, of equal
// lengths, the earliest. Each plain call reads the preferences afresh; an
// import uses a CategorizationSession, which reads them once.
//
// All but saveUserRules are synchronous and never throw.
// Threads: any (AppStorage is).
class CategorizationService {
 public:
  CategorizationService() = delete;

  static std::string categorize(std::string_view description, bool income);
  static std::string normalizeCategory(std::string_view text, bool income);

  // Normalises each key and trims each value, drops entries left empty (a
  // later entry replaces an earlier one with the same key, in its place) and
  // stores the rest as a compact JSON object.
  static Task<void> saveUserRules(const CategoryRules& rules);
  // The stored rules, keys normalised (of two alike, the later value wins, in
  // the earlier place); empty when the preference is missing or not a JSON
  // object. A value that is not text is taken as its JSON text.
  static CategoryRules loadUserRules();

  // Lower case by the Unicode rules; then every character other than a-z and
  // 0-9 separates words, which are joined by single spaces ("H&M Milano"
  // becomes "h m milano").
  static std::string normalizeText(std::string_view text);
  // The number of distinct words of `a` that are also words of `b`.
  static int overlapScore(std::string_view a, std::string_view b);
  // Normalised category text -> category name, 22 entries; "gifts" gives
  // "Gifts Received" for income and "Gifts" otherwise.
  static CategoryRules aliases(bool income);
  // The default categories, then the user's own from the preference
  // user_custom_categories; the defaults alone when that is missing or any of
  // its entries cannot be read.
  static std::vector<Category> loadAvailableCategories();

  // The built-in keyword table in its order, keywords normalised.
  static const CategoryRules& builtInKeywords();
  // "Others" for income, "Uncategorized" for an expense.
  static std::string fallbackCategory(bool income);
};

}  // namespace vandrelle
