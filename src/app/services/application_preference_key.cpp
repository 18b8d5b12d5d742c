/*
 * Decides whether a preference key is one of the application's own. A key counts if it is one of a
 * fixed list of named keys or begins with the goal-configuration prefix or the sync-state prefix.
 */
#include "app/services/application_preference_key.h"

#include <algorithm>
#include <array>

#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

namespace keys = preference_keys;

// The size 17 matches the number of names listed, so adding a key means raising the count as well.
constexpr std::array<std::string_view, 17> kNamedKeys{
    keys::kUserBaseCurrency,
    keys::kUserCustomCategories,
    keys::kUserDeletedDefaultCategories,
    keys::kUserCustomAssetClasses,
    keys::kUserDeletedDefaultAssetClasses,
    keys::kUserStarredCurrencies,
    keys::kUserCategorizationRules,
    keys::kThemeMode,
    keys::kBiometricEnabled,
    keys::kDismissedUpdateVersion,
    keys::kSyncPaused,
    keys::kExchangeRatesCache,
    keys::kExchangeRatesTimestamp,
    keys::kExchangeRatesBase,
    keys::kLastTransactionAccountId,
    keys::kLastTransactionCategoryExpense,
    keys::kLastTransactionCategoryIncome,
};

// Both per-user sync keys begin with it.
constexpr std::string_view kSyncStatePrefix = "sync_state_";

}  // namespace

bool isSyncStatePreferenceKey(std::string_view key) { return key.starts_with(kSyncStatePrefix); }

// This is a linear search over the named keys followed by two prefix tests. For example,
// "goal_config_42" matches through its prefix and "sync_state_x" through isSyncStatePreferenceKey.
bool isApplicationPreferenceKey(std::string_view key) {
  return std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end() ||
         key.starts_with(keys::kGoalConfigPrefix) || isSyncStatePreferenceKey(key);
}

}  // namespace vandrelle
