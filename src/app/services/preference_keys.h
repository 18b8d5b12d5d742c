#pragma once

#include <string>

// The application's own preference keys, as kept in AppStorage. Lists and maps
// are stored as JSON text, flags as "true" and "false".
namespace vandrelle::preference_keys {

// The suffix of the key that keeps a stored list which could not be read.
inline constexpr char kUnreadableKeySuffix[] = "_unreadable";

// ISO code of the base currency for totals and reports; "EUR" when absent.
inline constexpr char kUserBaseCurrency[] = "user_base_currency";
// "ThemeMode.system", "ThemeMode.light" or "ThemeMode.dark".
inline constexpr char kThemeMode[] = "theme_mode";
// JSON list of category map forms.
inline constexpr char kUserCustomCategories[] = "user_custom_categories";
// JSON list of hidden default category ids.
inline constexpr char kUserDeletedDefaultCategories[] = "user_deleted_default_categories";
// JSON list of asset-class map forms.
inline constexpr char kUserCustomAssetClasses[] = "user_custom_asset_classes";
// JSON list of hidden default asset-class ids.
inline constexpr char kUserDeletedDefaultAssetClasses[] = "user_deleted_default_asset_classes";
// JSON list of currency codes; "EUR", "USD", "GBP" when absent or not a list.
inline constexpr char kUserStarredCurrencies[] = "user_starred_currencies";
// "true" turns the app lock on.
inline constexpr char kBiometricEnabled[] = "biometric_enabled";
// Version text of an update the user postponed.
inline constexpr char kDismissedUpdateVersion[] = "dismissed_update_version";
// JSON object from currency code to rate, of the last fetched rates.
inline constexpr char kExchangeRatesCache[] = "exchange_rates_cache";
// ISO-8601 local time of that fetch.
inline constexpr char kExchangeRatesTimestamp[] = "exchange_rates_ts";
// Base currency code of the cached rates.
inline constexpr char kExchangeRatesBase[] = "exchange_rates_base";
// JSON object from keyword to category name.
inline constexpr char kUserCategorizationRules[] = "user_categorization_rules";
// Id of the account of the last new transaction.
inline constexpr char kLastTransactionAccountId[] = "last_transaction_account_id";
// Category name of the last new expense.
inline constexpr char kLastTransactionCategoryExpense[] = "last_transaction_category_expense";
// Category name of the last new income entry.
inline constexpr char kLastTransactionCategoryIncome[] = "last_transaction_category_income";
// "true" pauses the sync loop.
inline constexpr char kSyncPaused[] = "sync_paused";

// The backend client keeps its session and PKCE verifier under keys of its
// own, "sb-<first label of the backend host>-auth-token" and that key with
// "-code-verifier" (platform/backend/session_storage.h); they begin with this.
inline constexpr char kBackendClientKeyPrefix[] = "sb-";

// Keys made of a fixed prefix and an id.
inline constexpr char kGoalConfigPrefix[] = "goal_config_";
inline constexpr char kSyncStateBaseHashPrefix[] = "sync_state_base_hash_";
inline constexpr char kSyncStateLastStampPrefix[] = "sync_state_last_stamp_";

// JSON of a savings goal's configuration.
inline std::string goalConfigKey(const std::string& goalId) { return kGoalConfigPrefix + goalId; }
// Hash of the last payload agreed with the backend for a user.
inline std::string syncStateBaseHashKey(const std::string& userId) { return kSyncStateBaseHashPrefix + userId; }
// ISO-8601 time of the last state agreed with the backend for a user.
inline std::string syncStateLastStampKey(const std::string& userId) { return kSyncStateLastStampPrefix + userId; }

}  // namespace vandrelle::preference_keys
