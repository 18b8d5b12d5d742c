/*
 * Indexes the category list once, as a vector of (normalised name, name) pairs in first-seen order
 * plus a map from normalised name to position, and copies the alias table into one hash map per
 * direction. match then tries an exact name, then an alias, then a scan that scores every name by
 * shared words.
 */
#include "app/services/data_exchange/category_name_matcher.h"

#include <utility>

#include "platform/text/white_space_trim.h"

namespace vandrelle {
namespace {

constexpr char kGifts[] = "gifts";
constexpr char kGiftsReceived[] = "Gifts Received";
// The fewest shared words the overlap scan accepts.
constexpr int kLeastWordsShared = 2;

std::unordered_map<std::string, std::string> aliasMap(bool income) {
  std::unordered_map<std::string, std::string> map;
  // emplace keeps the first entry when two aliases share a text.
  for (auto& [text, name] : CategorizationService::aliases(income)) map.emplace(std::move(text), std::move(name));
  return map;
}

}  // namespace

CategoryNameMatcher::CategoryNameMatcher(const std::vector<Category>& categories)
    : incomeAliases_(aliasMap(true)), expenseAliases_(aliasMap(false)) {
  for (const Category& category : categories) {
    std::string key = CategorizationService::normalizeText(category.name());
    // A repeated normalised name keeps its first position but takes the later name: "Food" then
    // "food" leave one entry named "food".
    const auto [position, added] = positions_.emplace(key, names_.size());
    if (added) {
      names_.emplace_back(std::move(key), category.name());
    } else {
      names_[position->second].second = category.name();
    }
  }
}

std::string CategoryNameMatcher::match(std::string_view text, bool income) const {
  // Blank or white-space-only text goes straight to the fallback.
  if (trimWhiteSpace(text).empty()) return CategorizationService::fallbackCategory(income);
  const std::string normalised = CategorizationService::normalizeText(text);
  // For income, a text that normalises to "gifts" gives "Gifts Received", even though a category
  // named "Gifts" exists.
  if (auto name = nameOf(normalised)) return income && normalised == kGifts ? kGiftsReceived : *name;
  if (auto alias = aliasOf(normalised, income)) {
    // The alias's target is looked up among the categories so that their spelling is used; when no
    // category matches, the alias's own name is returned.
    return nameOf(CategorizationService::normalizeText(*alias)).value_or(*alias);
  }
  return mostWordsShared(normalised, income);
}

std::optional<std::string> CategoryNameMatcher::nameOf(const std::string& normalised) const {
  const auto found = positions_.find(normalised);
  if (found == positions_.end()) return std::nullopt;
  return names_[found->second].second;
}

std::optional<std::string> CategoryNameMatcher::aliasOf(const std::string& normalised, bool income) const {
  const auto& aliases = income ? incomeAliases_ : expenseAliases_;
  const auto found = aliases.find(normalised);
  if (found == aliases.end()) return std::nullopt;
  return found->second;
}

// The first name with the highest score wins; a later one only with a
// strictly higher score.
std::string CategoryNameMatcher::mostWordsShared(const std::string& normalised, bool income) const {
  int bestScore = 0;
  const std::string* bestName = nullptr;
  for (const auto& [key, name] : names_) {
    const int score = CategorizationService::overlapScore(normalised, key);
    // The first name is always taken, so ties keep the earliest. Example: "home insurance" scores
    // 2 against "home insurance costs" (accepted) and 1 against "home".
    if (bestName == nullptr || score > bestScore) {
      bestScore = score;
      bestName = &name;
    }
  }
  // An empty category list, or a best score under 2, gives the fallback.
  if (bestName != nullptr && bestScore >= kLeastWordsShared) return *bestName;
  return CategorizationService::fallbackCategory(income);
}

}  // namespace vandrelle
