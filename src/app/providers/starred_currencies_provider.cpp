/*
 * Keeps the starred currency codes in memory and in a preference as a JSON array. build reads the
 * stored text once and falls back to the three defaults when it is missing, empty or unreadable;
 * toggleStar changes the value and then writes it with save.
 */
#include "app/providers/starred_currencies_provider.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "platform/backend/nesting_bounded_json.h"

namespace vandrelle {
namespace {

std::vector<std::string> defaultStarredCurrencies() { return {"EUR", "USD", "GBP"}; }

}  // namespace

void StarredCurrenciesNotifier::toggleStar(const std::string& code) {
  std::vector<std::string> codes = state();
  if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
    // std::erase removes every copy of the code, so stored duplicates all disappear with a single
    // toggle.
    std::erase(codes, code);
  } else {
    codes.push_back(code);
  }
  setState(codes);
  save(codes);
}

std::vector<std::string> StarredCurrenciesNotifier::build(Ref&) {
  const auto stored = AppStorage::getString(preference_keys::kUserStarredCurrencies);
  // An absent or empty text gives the defaults, but a stored "[]" parses as an empty array and
  // stays empty.
  if (!stored || stored->empty()) return defaultStarredCurrencies();
  try {
    const auto decoded = parseNestingBoundedJson<nlohmann::json>(*stored);
    if (!decoded.is_array()) return defaultStarredCurrencies();
    // An element that is not a string makes get throw a JSON type error, which the first catch
    // turns into the defaults.
    return decoded.get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception&) {
    return defaultStarredCurrencies();
  } catch (const JsonTextError&) {
    return defaultStarredCurrencies();
  }
}

// Best effort: the value in memory stands whatever the write does.
void StarredCurrenciesNotifier::save(const std::vector<std::string>& codes) {
  // Any failure while writing is swallowed, so the value already set in memory stays as it is.
  try {
    AppStorage::setString(preference_keys::kUserStarredCurrencies, nlohmann::json(codes).dump());
  } catch (const std::exception&) {
  }
}

const NotifierProvider<StarredCurrenciesNotifier> starredCurrenciesProvider;

}  // namespace vandrelle
