/*
 * Checks which parts of the store feed the local content hash. Export time, cached exchange rates
 * and the sync agreement keys leave it unchanged. The order in which preferences were stored does
 * not matter. Any ledger row, and any preference the application owns, changes it.
 */
#include <gtest/gtest.h>

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "tests/app/services/cloud/sync_engine_fixture.h"

namespace vandrelle {
namespace {

using testkit::SyncEngineTest;
namespace keys = preference_keys;

class SyncContentHash : public SyncEngineTest {
 protected:
  // Awaits the write so the next localHash already sees the new value.
  void set(const char* key, const std::string& value) { await(AppStorage::setString(key, value)); }
};

TEST_F(SyncContentHash, StaysTheSameWhileOnlyTheTimeRatesAndSyncStateChange) {
  set(keys::kThemeMode, "dark");
  const auto before = localHash();

  // A later clock changes the document's export time but not the hash.
  Clock::setNowForTesting(localDateTime(2024, 5, 2, 8, 0));  // a later export
  EXPECT_EQ(before, localHash());
  set(keys::kExchangeRatesCache, R"({"USD":1.1})");
  set(keys::kExchangeRatesTimestamp, "2024-05-02T08:00:00.000");
  set(keys::kExchangeRatesBase, "USD");
  EXPECT_EQ(before, localHash());
  // The agreement is stored under the user's sync_state_ keys, which the hash leaves out.
  storeAgreement("0badf00d", "2024-05-02T08:00:00.000");
  EXPECT_EQ(before, localHash());
}

TEST_F(SyncContentHash, DoesNotDependOnTheOrderInWhichPreferencesWereStored) {
  set(keys::kThemeMode, "dark");
  set(keys::kUserBaseCurrency, "USD");
  const auto before = localHash();
  const auto firstOrder = nlohmann::ordered_json::parse(await(DatabaseService::exportToJson()))["preferences"];

  // Removing and writing the theme again moves it within the stored preferences, so the exported
  // document lists them in another order.
  await(AppStorage::remove(keys::kThemeMode));
  set(keys::kThemeMode, "dark");
  const auto secondOrder = nlohmann::ordered_json::parse(await(DatabaseService::exportToJson()))["preferences"];

  ASSERT_NE(firstOrder.dump(), secondOrder.dump());  // the document itself differs
  EXPECT_EQ(before, localHash());
}

TEST_F(SyncContentHash, ChangesWithAnyRowOrApplicationPreference) {
  const auto original = localHash();
  set(keys::kThemeMode, "dark");
  const auto withTheme = localHash();
  EXPECT_NE(original, withTheme);

  await(DatabaseService::insertTransaction(transaction("t2", "a1", 1, true)));
  const auto withRow = localHash();
  EXPECT_NE(withTheme, withRow);

  // Only the amount changes, from 1 to 2, and that alone changes the hash.
  await(DatabaseService::updateTransaction(transaction("t2", "a1", 2, true)));
  const auto withUpdate = localHash();
  EXPECT_NE(withRow, withUpdate);

  set("other_component_key", "1");  // not the application's: never in the document
  EXPECT_EQ(withUpdate, localHash());
  set("goal_config_g1", R"({"auto":true})");
  EXPECT_NE(withUpdate, localHash());
}

}  // namespace
}  // namespace vandrelle
