#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/services/app_storage.h"
#include "platform/files/atomic_file.h"
#include "tests/app/services/cloud/sync_engine_fixture.h"

namespace vandrelle {
namespace {

using nlohmann::json;
using testkit::SyncEngineTest;

// One transaction of account a1 in each case: its amount in the agreed
// state, after this device's edit and after the other device's (none where
// that side lacks it), and what the merge must leave on both sides.
struct RowCase {
  const char* id;
  std::optional<double> agreed;
  std::optional<double> here;
  std::optional<double> there;
  std::optional<double> merged;
};

const RowCase kRowCases[] = {
    {"unchanged", 5, 5, 5, 5},
    {"added-here", std::nullopt, 1, std::nullopt, 1},
    {"added-there", std::nullopt, std::nullopt, 2, 2},
    {"added-on-both-alike", std::nullopt, 3, 3, 3},
    {"deleted-here", 4, std::nullopt, 4, std::nullopt},
    {"deleted-there", 6, 6, std::nullopt, std::nullopt},
    {"deleted-on-both", 7, std::nullopt, std::nullopt, std::nullopt},
    {"changed-here", 8, 80, 8, 80},
    {"changed-there", 9, 9, 90, 90},
    {"changed-on-both", 10, 100, 101, 100},  // this device's; the other's in the copy
    {"changed-on-both-alike", 11, 110, 110, 110},
    {"deleted-here-changed-there", 12, std::nullopt, 120, 120},  // an edit is never lost
    {"changed-here-deleted-there", 13, 130, std::nullopt, 130},
};

// Preference keys likewise: agreed, here, there, merged.
struct PreferenceCase {
  const char* key;
  const char* agreed;
  const char* here;
  const char* there;
  const char* merged;
};

const PreferenceCase kPreferenceCases[] = {
    {"theme_mode", "ThemeMode.dark", "ThemeMode.light", "ThemeMode.dark", "ThemeMode.light"},
    {"user_base_currency", "EUR", "EUR", "USD", "USD"},
    {"dismissed_update_version", "1.0.0", "1.1.0", "1.2.0", "1.1.0"},
    {"biometric_enabled", nullptr, nullptr, "true", "true"},
    {"last_transaction_account_id", "a1", nullptr, "a1", nullptr},
    {"last_transaction_category_expense", "Food", "Food", nullptr, nullptr},
};

std::optional<std::string> mergedPreference(const PreferenceCase& c) {
  return c.merged ? std::optional<std::string>(c.merged) : std::nullopt;
}

class SyncMerge : public SyncEngineTest {
 protected:
  void SetUp() override {
    await(DatabaseService::deleteTransaction("t1", "a1"));
    for (const auto& c : kRowCases)
      if (c.agreed) await(DatabaseService::insertTransaction(transaction(c.id, "a1", *c.agreed, false)));
    for (const auto& c : kPreferenceCases)
      if (c.agreed) await(AppStorage::setString(c.key, c.agreed));
    ASSERT_TRUE(await(SyncService::syncFullState(userId_)));  // the first push: the agreed state
    agreed_ = json::parse(syncRow()["payload"].get<std::string>());
  }

  void editHere() {
    for (const auto& c : kRowCases) {
      if (c.here && !c.agreed) await(DatabaseService::insertTransaction(transaction(c.id, "a1", *c.here, false)));
      if (c.agreed && !c.here) await(DatabaseService::deleteTransaction(c.id, "a1"));
      if (c.agreed && c.here && *c.here != *c.agreed)
        await(DatabaseService::updateTransaction(transaction(c.id, "a1", *c.here, false)));
    }
    for (const auto& c : kPreferenceCases) {
      if (c.here) await(AppStorage::setString(c.key, c.here));
      else if (c.agreed) await(AppStorage::remove(c.key));
    }
  }

  // The other device's document: the agreed one with its edits, a new
  // account with one transaction, and a1's balance as it would compute it.
  std::string editedThere() {
    auto document = agreed_;
    std::map<std::string, json> agreedRows;
    for (const auto& row : document["transactions"]) agreedRows[row["id"]] = row;
    const auto agreedRow = agreedRows.begin()->second;
    auto& rows = document["transactions"] = json::array();
    double spent = 0;
    for (const auto& c : kRowCases) {
      if (!c.there) continue;
      auto row = agreedRows.contains(c.id) ? agreedRows[c.id] : agreedRow;
      row["id"] = c.id;
      row["amount"] = *c.there;
      rows.push_back(row);
      spent += *c.there;
    }
    auto account = document["accounts"].at(0);
    document["accounts"][0]["balance"] = -spent;
    account["id"] = "b1";
    account["name"] = "Opened there";
    account["balance"] = -9.0;
    document["accounts"].push_back(account);
    auto other = agreedRow;
    other["id"] = "b1-coffee";
    other["accountId"] = "b1";
    other["amount"] = 9.0;
    rows.push_back(other);
    for (const auto& c : kPreferenceCases) {
      if (c.there) document["preferences"][c.key] = c.there;
      else document["preferences"].erase(c.key);
    }
    return document.dump();
  }

  static std::map<std::string, double> amountsOf(const json& document) {
    std::map<std::string, double> amounts;
    for (const auto& row : document["transactions"]) amounts[row["id"]] = row["amount"];
    return amounts;
  }

  json agreed_;
};

TEST_F(SyncMerge, EachCaseOfRowsAndPreferencesEndsAsItsRuleSaysOnBothSides) {
  editHere();
  putSyncRow(editedThere(), "there001", "2024-04-14T00:00:00.000");

  const auto result = await(SyncService::syncFullState(userId_));

  ASSERT_TRUE(result);
  EXPECT_TRUE(result->mergedChanges);
  const auto pushed = json::parse(syncRow()["payload"].get<std::string>());
  const auto stored = json::parse(await(DatabaseService::exportToJson()));
  const auto pushedAmounts = amountsOf(pushed);
  const auto storedAmounts = amountsOf(stored);
  double spent = 0;
  for (const auto& c : kRowCases) {
    const auto inPushed = pushedAmounts.find(c.id);
    const auto inStored = storedAmounts.find(c.id);
    if (!c.merged) {
      EXPECT_EQ(pushedAmounts.end(), inPushed) << c.id << " pushed";
      EXPECT_EQ(storedAmounts.end(), inStored) << c.id << " stored";
      continue;
    }
    spent += *c.merged;
    ASSERT_NE(storedAmounts.end(), inStored) << c.id;
    EXPECT_EQ(*c.merged, inStored->second) << c.id;
    ASSERT_NE(pushedAmounts.end(), inPushed) << c.id;
    EXPECT_EQ(*c.merged, inPushed->second) << c.id;
  }
  EXPECT_EQ(9.0, storedAmounts.at("b1-coffee"));
  EXPECT_EQ((std::vector<std::string>{"a1", "b1"}), accountIds());
  EXPECT_DOUBLE_EQ(-spent, balanceOf("a1")) << "computed again over the merged transactions";
  EXPECT_DOUBLE_EQ(-9.0, balanceOf("b1"));
  for (const auto& c : kPreferenceCases) {
    EXPECT_EQ(mergedPreference(c), AppStorage::getString(c.key)) << c.key;
    const auto inPushed = pushed["preferences"].find(c.key);
    const auto pushedValue = inPushed == pushed["preferences"].end() ? std::nullopt
                                                                     : std::optional<std::string>(*inPushed);
    EXPECT_EQ(mergedPreference(c), pushedValue) << c.key;
  }

  // The versions set aside for this device's are in the cloud copy; the
  // store as it was, in the local one.
  const auto backups = home_.supportDirectory() / "backups";
  const auto cloudCopy = json::parse(readWholeFile(backups / "pre-sync-cloud-20240415-120000.json"));
  EXPECT_EQ(101.0, amountsOf(cloudCopy).at("changed-on-both"));
  EXPECT_EQ("1.2.0", cloudCopy["preferences"]["dismissed_update_version"]);
  EXPECT_EQ((backups / "pre-sync-20240415-120000.json").string(), result->keptCopy);
  const auto localCopy = json::parse(readWholeFile(result->keptCopy));
  EXPECT_FALSE(amountsOf(localCopy).contains("deleted-here"));
  EXPECT_EQ(6.0, amountsOf(localCopy).at("deleted-there"));

  // Both sides now agree on the merge: the next run moves nothing.
  clearRequestLog();
  const auto again = await(SyncService::syncFullState(userId_));
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->mergedChanges);
  EXPECT_TRUE(queriesOf("POST", "/rest/v1/user_sync_state").empty());
}

// The ancestor beside the store is private, and one that does not match the
// agreed state is never taken for it: the merge is then the union.
TEST_F(SyncMerge, TheAgreedDocumentIsPrivateAndAStaleOneCountsAsNone) {
  const auto ancestor = home_.supportDirectory() / ("sync-ancestor-" + userId_ + ".json");
  ASSERT_TRUE(std::filesystem::exists(ancestor));
  EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::status(ancestor).permissions());
  const auto text = readWholeFile(ancestor);
  writeFileAtomically(ancestor, "0badf00d" + text.substr(text.find('\n')));
  editHere();
  putSyncRow(editedThere(), "there001", "2024-04-14T00:00:00.000");

  ASSERT_TRUE(await(SyncService::syncFullState(userId_)));

  const auto stored = amountsOf(json::parse(await(DatabaseService::exportToJson())));
  for (const char* kept : {"deleted-here", "deleted-there", "added-here", "added-there"})
    EXPECT_TRUE(stored.contains(kept)) << kept << ": without the agreed state nothing is known deleted";
}

// A failed exchange falls back to the per-table copy: rows deleted here
// since the agreed state stay deleted, whatever the remote tables still
// hold, and what the other side added still arrives.
TEST_F(SyncMerge, TheFallbackPullNeverBringsBackARowDeletedHereSinceTheAgreedState) {
  push();  // the remote tables hold every agreed row
  await(DatabaseService::deleteTransaction("deleted-here", "a1"));
  putRemoteRows("transactions", SyncService::transactionToCloudRow(transaction("fresh-there", "a1", 3, false), userId_));

  pull();

  const auto ids = transactionIds();
  EXPECT_EQ(ids.end(), std::find(ids.begin(), ids.end(), "deleted-here"));
  EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), "fresh-there"));
  EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), "deleted-there")) << "only what was deleted here stays out";

  // Once the deletion is agreed on, the agreed document no longer holds the
  // row; the remote tables still do, and it still stays out.
  ASSERT_TRUE(await(SyncService::syncFullState(userId_)));
  pull();
  const auto later = transactionIds();
  EXPECT_EQ(later.end(), std::find(later.begin(), later.end(), "deleted-here"));
}

}  // namespace
}  // namespace vandrelle
