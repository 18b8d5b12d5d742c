/*
 * Checks which preference keys count as application keys and which count as per-user sync state,
 * by running a fixed table of names through the two predicates.
 */
#include "app/services/application_preference_key.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

struct KeyCase {
  const char* key;
  bool application;
};

// Named keys must match whole and with the same case. A suffix, a changed capital letter, or a
// prefix that is not at the start does not match, while goal_config_ matches with any suffix, even
// an empty one.
constexpr KeyCase kKeyCases[] = {
    {"user_base_currency", true},
    {"user_custom_categories", true},
    {"user_deleted_default_categories", true},
    {"user_custom_asset_classes", true},
    {"user_deleted_default_asset_classes", true},
    {"user_starred_currencies", true},
    {"user_categorization_rules", true},
    {"theme_mode", true},
    {"biometric_enabled", true},
    {"dismissed_update_version", true},
    {"sync_paused", true},
    {"exchange_rates_cache", true},
    {"exchange_rates_ts", true},
    {"exchange_rates_base", true},
    {"last_transaction_account_id", true},
    {"last_transaction_category_expense", true},
    {"last_transaction_category_income", true},
    {"goal_config_goal-1", true},
    {"goal_config_", true},
    {"sync_state_base_hash_user-1", true},
    {"sync_state_last_stamp_user-1", true},
    {"sb-127-auth-token", false},
    {"sb-127-auth-token-code-verifier", false},
    {"", false},
    {"user_base_currency_old", false},
    {"Theme_mode", false},
    {"goal_configuration", false},
    {"my_goal_config_1", false},
};

TEST(ApplicationPreferenceKey, NamedKeysAndTheTwoPrefixesBelongToTheApplication) {
  for (const auto& c : kKeyCases) EXPECT_EQ(c.application, isApplicationPreferenceKey(c.key)) << c.key;
}

// Only the two sync_state_ prefixes count; other application keys such as sync_paused do not.
TEST(ApplicationPreferenceKey, OnlyThePerUserSyncKeysAreSyncState) {
  EXPECT_TRUE(isSyncStatePreferenceKey("sync_state_base_hash_u"));
  EXPECT_TRUE(isSyncStatePreferenceKey("sync_state_last_stamp_u"));
  EXPECT_FALSE(isSyncStatePreferenceKey("sync_paused"));
  EXPECT_FALSE(isSyncStatePreferenceKey("goal_config_g"));
}

}  // namespace
}  // namespace vandrelle
