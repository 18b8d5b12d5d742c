/*
 * Picks a category for a transaction description. The text is normalised to lower-case ASCII
 * words, then the user's stored keyword rules are searched, then the built-in table, and the
 * longest keyword found wins. Its category is matched against the default and custom categories.
 * An empty text or no match gives the income or expense fallback. User rules are one JSON object
 * in a preference, and RuleList keeps their order and lets a later duplicate key replace an
 * earlier one in place.
 */
#include "app/services/data_exchange/categorization_service.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/services/app_storage.h"
#include "app/services/data_exchange/category_name_matcher.h"
#include "app/services/data_exchange/json_object_entries.h"
#include "platform/text/white_space_trim.h"
#include "app/services/preference_keys.h"
#include "platform/text/ascii.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

struct KeywordGroup {
  const char* category;
  std::vector<const char*> keywords;
};

// In table order, which decides ties between keywords of equal length.
const std::vector<KeywordGroup>& keywordGroups() {
  // Keywords are written raw here and normalised by builtInKeywords, so "h&m" is looked up as "h
  // m" and "disney+" as "disney".
  static const std::vector<KeywordGroup> groups = {
      {"Salary", {"salary", "stipendio", "payroll", "freelance", "invoice"}},
      {"Groceries", {"carrefour", "lidl", "aldi", "esselunga", "conad", "coop"}},
      {"Restaurants and Bars",
       {"restaurant", "ristorante", "pizzeria", "bar", "deliveroo", "uber eats", "just eat", "mcdonald", "starbucks"}},
      {"Transportation",
       {"trenitalia", "italo", "uber", "bolt", "taxi", "fuel", "benzina", "eni", "autostrada", "parking",
        "parcheggio"}},
      {"Housing and Utilities",
       {"rent", "affitto", "mortgage", "mutuo", "condominio", "enel", "edison", "a2a", "iren", "hera", "telecom",
        "vodafone", "tim", "wind", "iliad", "fastweb", "internet", "water bill", "gas bill"}},
      {"Entertainment", {"cinema", "teatro", "concert", "concerto", "museo", "gaming", "steam", "playstation"}},
      {"Shopping", {"amazon", "ebay", "zalando", "zara", "h&m", "ikea"}},
      {"Health", {"pharmacy", "farmacia", "doctor", "medico", "hospital", "ospedale", "dentist", "gym", "palestra"}},
      {"Subscriptions",
       {"netflix", "spotify", "disney+", "apple music", "youtube premium", "hbo", "prime video", "dazn",
        "subscription", "abbonamento"}},
      {"Travel", {"ryanair", "easyjet", "booking", "airbnb", "hotel", "flight", "volo"}},
      {"Gifts Received", {"gift", "regalo"}},
      {"Dividends", {"dividend"}},
      {"Transfers", {"transfer", "bonifico", "giroconto"}},
  };
  return groups;
}

// Normalised category text -> category name; "gifts" depends on the income flag.
constexpr std::pair<const char*, const char*> kAliases[] = {
    {"salaries", "Salary"},
    {"salary", "Salary"},
    {"restaurants and bars", "Restaurants and Bars"},
    {"restorants and bars", "Restaurants and Bars"},
    {"restaurant", "Restaurants and Bars"},
    {"transports", "Transportation"},
    {"transportation", "Transportation"},
    {"groceries", "Groceries"},
    {"housing and utilities", "Housing and Utilities"},
    {"shopping", "Shopping"},
    {"entertainment", "Entertainment"},
    {"health", "Health"},
    {"subscriptions", "Subscriptions"},
    {"dividends", "Dividends"},
    {"gifts received", "Gifts Received"},
    {"gifts", nullptr},
    {"others", "Others"},
    {"other", "Others"},
    {"transfers", "Transfers"},
    {"uncategorized", "Uncategorized"},
    {"debt repayment", "Debt Repayment"},
    {"travel", "Travel"},
};

// The category of the longest keyword that occurs in `text`; of equal
// lengths, the earliest. One substring test per keyword.
std::optional<std::string> categoryOfLongestKeyword(const CategoryRules& rules, const std::string& text) {
  const std::pair<std::string, std::string>* chosen = nullptr;
  for (const auto& rule : rules) {
    const std::string& keyword = rule.first;
    // An empty keyword is skipped because find of an empty string returns 0 and would match every
    // text.
    if (keyword.empty() || text.find(keyword) == std::string::npos) continue;
    // For "uber eats order", both "uber" and "uber eats" occur, and the nine-character "uber eats"
    // wins, giving Restaurants and Bars.
    if (chosen == nullptr || keyword.size() > chosen->first.size()) chosen = &rule;
  }
  if (chosen == nullptr) return std::nullopt;
  return chosen->second;
}

// Rules in insertion order, keys distinct: a new key goes last, a known key
// takes the new value in its old place.
class RuleList {
 public:
  void put(std::string key, std::string value) {
    // `key` is copied into the map here, so moving it into `rules_` afterwards is sound. For a
    // known key the map is left untouched and `position` gives the index of the first occurrence,
    // whose value alone is replaced.
    const auto [position, added] = positions_.emplace(key, rules_.size());
    if (added) {
      rules_.emplace_back(std::move(key), std::move(value));
    } else {
      rules_[position->second].second = std::move(value);
    }
  }
  CategoryRules take() { return std::move(rules_); }

 private:
  CategoryRules rules_;
  std::unordered_map<std::string, std::size_t> positions_;
};

// Splits on single spaces and skips empty pieces. The loop runs until `start` passes the end so
// the last word is taken: "a  b" gives {"a", "b"}.
std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string categorizationTextOf(const nlohmann::json& value) {
  // A stored value that is not a string keeps its JSON text, so {"rent": 5} gives the category
  // text "5".
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string storedText(const char* key) { return AppStorage::getString(key).value_or(""); }

// Compact JSON of an object with these members in this order. Written by
// hand: filling an ordered_json looks each key up among those before it.
std::string compactObject(const CategoryRules& members) {
  std::string text = "{";
  for (const auto& [key, value] : members) {
    if (text.size() > 1) text += ',';
    // dump quotes and escapes each string and throws on invalid UTF-8, which saveUserRules turns
    // into a failed task.
    text += Json(key).dump() + ':' + Json(value).dump();
  }
  return text + '}';
}

}  // namespace

std::string CategorizationService::categorize(std::string_view description, bool income) {
  const std::string text = normalizeText(description);
  if (text.empty()) return fallbackCategory(income);
  // User rules are read from the preference at each call and searched first, so a user keyword
  // wins even when a longer built-in keyword also occurs.
  auto category = categoryOfLongestKeyword(loadUserRules(), text);
  if (!category) category = categoryOfLongestKeyword(builtInKeywords(), text);
  if (!category) return fallbackCategory(income);
  return normalizeCategory(*category, income);
}

std::string CategorizationService::normalizeCategory(std::string_view text, bool income) {
  return CategoryNameMatcher(loadAvailableCategories()).match(text, income);
}

Task<void> CategorizationService::saveUserRules(const CategoryRules& rules) {
  RuleList kept;
  for (const auto& [keyword, category] : rules) {
    // Keys are normalised as they are at lookup, so "Uber-Eats" and "uber eats" fall on one key
    // and the later category wins. A rule whose key or trimmed category is empty is dropped.
    std::string key = normalizeText(keyword);
    std::string value(trimWhiteSpace(category));
    if (!key.empty() && !value.empty()) kept.put(std::move(key), std::move(value));
  }
  std::string text;
  try {
    text = compactObject(kept.take());
  } catch (const std::exception& error) {
    return Task<void>::fromException(std::make_exception_ptr(
        std::invalid_argument(std::string("Cannot store the categorisation rules: ") + error.what())));
  }
  return AppStorage::setString(preference_keys::kUserCategorizationRules, text);
}

CategoryRules CategorizationService::loadUserRules() {
  const auto stored = readJsonObjectEntries(storedText(preference_keys::kUserCategorizationRules));
  if (!stored) return {};
  RuleList rules;
  // Stored keys are normalised again on reading, so keys that normalise alike merge into one rule.
  for (const auto& [keyword, category] : *stored) rules.put(normalizeText(keyword), categorizationTextOf(category));
  return rules.take();
}

std::string CategorizationService::normalizeText(std::string_view text) {
  // Most descriptions are ASCII: lower-case those byte by byte, without a copy.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
  const std::string lowered = ascii ? std::string() : toLowerCase(text);
  const std::string_view source = ascii ? text : std::string_view(lowered);
  std::string normalised;
  normalised.reserve(source.size());
  bool separated = false;
  for (const char byte : source) {
    const char c = asciiLower(byte);
    if (!isAsciiLower(c) && !isAsciiDigit(c)) {
      separated = true;
      continue;
    }
    if (separated && !normalised.empty()) normalised += ' ';
    separated = false;
    normalised += c;
  }
  return normalised;
}

int CategorizationService::overlapScore(std::string_view a, std::string_view b) {
  // Counts the distinct words of `a` that occur in `b`. Duplicates are removed from `a` only, so
  // "pay pay rent" against "pay pay" scores 1.
  std::vector<std::string_view> wordsOfA = wordsOf(a);
  std::sort(wordsOfA.begin(), wordsOfA.end());
  wordsOfA.erase(std::unique(wordsOfA.begin(), wordsOfA.end()), wordsOfA.end());
  const std::vector<std::string_view> wordsOfB = wordsOf(b);
  return static_cast<int>(std::count_if(wordsOfA.begin(), wordsOfA.end(), [&](std::string_view word) {
    return std::find(wordsOfB.begin(), wordsOfB.end(), word) != wordsOfB.end();
  }));
}

CategoryRules CategorizationService::aliases(bool income) {
  CategoryRules aliases;
  for (const auto& [text, category] : kAliases) {
    aliases.emplace_back(text, category != nullptr ? category : (income ? "Gifts Received" : "Gifts"));
  }
  return aliases;
}

std::vector<Category> CategorizationService::loadAvailableCategories() {
  std::vector<Category> categories = Category::defaultCategories();
  // Parsing without exceptions turns unreadable text into a discarded value, which is not an
  // array, so only the defaults are returned.
  const Json stored = Json::parse(storedText(preference_keys::kUserCustomCategories), nullptr, false);
  if (!stored.is_array()) return categories;
  std::vector<Category> custom;
  try {
    for (const Json& map : stored) custom.push_back(Category::fromMap(map));
  } catch (const std::exception&) {
    return categories;  // an unreadable list adds none of its entries
  }
  categories.insert(categories.end(), custom.begin(), custom.end());
  return categories;
}

const CategoryRules& CategorizationService::builtInKeywords() {
  // Built once, on first use, and kept for the process; its order follows keywordGroups, which
  // decides ties between equal lengths.
  static const CategoryRules table = [] {
    CategoryRules keywords;
    for (const KeywordGroup& group : keywordGroups()) {
      for (const char* keyword : group.keywords) keywords.emplace_back(normalizeText(keyword), group.category);
    }
    return keywords;
  }();
  return table;
}

std::string CategorizationService::fallbackCategory(bool income) { return income ? "Others" : "Uncategorized"; }

}  // namespace vandrelle
