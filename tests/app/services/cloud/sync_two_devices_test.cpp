#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "tests/app/services/cloud/sync_device.h"

namespace vandrelle {
namespace {

using nlohmann::json;
using testkit::SyncDevice;
using testkit::sharedStateOf;

constexpr char kSignUp[] = "signup owner@example.com secret-words";
constexpr char kSignIn[] = "signin owner@example.com secret-words";

std::vector<std::string> idsOf(const json& state, const char* list) {
  std::vector<std::string> ids;
  for (const auto& row : state[list]) ids.push_back(row["id"]);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Two devices, each its own process and data folder, against one local
// server, signed in as one registered user.
class SyncTwoDevices : public testing::Test {
 protected:
  // A registers and pushes what it holds; B signs in and pulls it.
  void agreeOnOneAccount() {
    a_.command(kSignUp);
    a_.command("account acc-1 Checking");
    a_.command("add t1 acc-1 12.5");
    a_.command("add t2 acc-1 40");
    a_.command("set theme_mode ThemeMode.dark");
    a_.sync();
    b_.command(kSignIn);
    b_.sync();
  }

  // The requests of the sync row that moved a document since the log was
  // cleared: upserts, and reads of the payload.
  int documentRequests() const {
    int count = 0;
    for (const auto& entry : server_.call("GET", "/_dev/requests")) {
      if (entry["path"] != "/rest/v1/user_sync_state") continue;
      const std::string query = entry["query"];
      if (entry["method"] == "POST" || query.starts_with("select=payload&")) ++count;
    }
    return count;
  }

  // The next exchange's read of the sync row is refused, so the run falls
  // back to the per-table copy.
  void failExchange() const {
    server_.call("POST", "/_dev/fail", {{"method", "GET"}, {"path", "/rest/v1/user_sync_state"}, {"status", 503}});
  }
  // The fallback's first read too: the run fails as without a network.
  void failExchangeAndFallback() const {
    failExchange();
    server_.call("POST", "/_dev/fail", {{"method", "GET"}, {"path", "/rest/v1/accounts"}, {"status", 503}});
  }

  static double amountOn(SyncDevice& device, const std::string& id) {
    const auto document = device.document();
    for (const auto& row : document["transactions"])
      if (row["id"] == id) return row["amount"];
    ADD_FAILURE() << "no transaction " << id;
    return 0;
  }

  // Both devices hold the same, exactly these transactions (each once) and
  // these accounts with the balances their expenses make.
  void expectBothHold(std::vector<std::string> transactions, const std::map<std::string, double>& spent) {
    std::sort(transactions.begin(), transactions.end());
    const auto shared = a_.sharedState();
    EXPECT_EQ(shared, b_.sharedState()) << "the devices differ";
    for (auto* device : {&a_, &b_}) {
      const auto state = device->sharedState();
      EXPECT_EQ(transactions, idsOf(state, "transactions")) << (device == &a_ ? "A" : "B");
      std::vector<std::string> accounts;
      for (const auto& [id, amount] : spent) {
        accounts.push_back(id);
        EXPECT_DOUBLE_EQ(-amount, device->command("balance " + id)["balance"].get<double>()) << id;
      }
      EXPECT_EQ(accounts, idsOf(state, "accounts"));
    }
  }

  testkit::TestDevBackend server_;
  SyncDevice a_{server_};
  SyncDevice b_{server_};
};

TEST_F(SyncTwoDevices, EveryEditReachesTheOtherDeviceAndAgreedDevicesMoveNoDocument) {
  agreeOnOneAccount();
  ASSERT_EQ(a_.sharedState(), b_.sharedState());
  EXPECT_EQ("ThemeMode.dark", b_.document()["preferences"]["theme_mode"]);

  b_.command("add t3 acc-1 7");
  b_.command("change t1 13.75");
  b_.command("delete t2");
  b_.sync();
  a_.sync();
  const auto afterB = a_.sharedState();
  EXPECT_EQ(b_.sharedState(), afterB);
  EXPECT_EQ((std::vector<std::string>{"t1", "t3"}), idsOf(afterB, "transactions"));

  const std::vector<std::pair<SyncDevice*, std::string>> edits = {
      {&a_, "add t4 acc-1 1"},   {&b_, "change t4 2"},  {&a_, "delete t3"},
      {&b_, "account acc-2 Savings"}, {&a_, "add t5 acc-2 99"}, {&b_, "set theme_mode ThemeMode.light"}};
  for (const auto& [editor, edit] : edits) {
    SyncDevice& other = editor == &a_ ? b_ : a_;
    const auto before = other.sharedState();
    editor->command(edit);
    editor->sync();
    other.sync();
    EXPECT_EQ(editor->sharedState(), other.sharedState()) << edit;
    EXPECT_NE(before, other.sharedState()) << edit << " did not arrive";
  }

  server_.call("DELETE", "/_dev/requests");
  a_.sync();
  b_.sync();
  EXPECT_EQ(0, documentRequests());
  EXPECT_FALSE(std::filesystem::exists(a_.backupsFolder())) << "nothing unagreed was ever replaced";
  EXPECT_FALSE(std::filesystem::exists(b_.backupsFolder()));
}

// Both edit before either syncs: A pushes first, so B finds both sides
// changed and merges; A then takes the merge.
TEST_F(SyncTwoDevices, BothEditBeforeEitherSyncsAndBothKeepEveryEdit) {
  agreeOnOneAccount();
  a_.command("add from-a acc-1 3");
  b_.command("add from-b acc-1 4");
  b_.command("change t1 1");
  const auto before = b_.sharedState();

  a_.sync();
  const auto merged = b_.sync()["status"];
  a_.sync();

  expectBothHold({"from-a", "from-b", "t1", "t2"}, {{"acc-1", 1 + 40 + 3 + 4}});
  EXPECT_EQ(1.0, amountOn(a_, "t1")) << "B's edit reached A";
  EXPECT_TRUE(merged["mergedChanges"]);
  const auto copy = b_.lastSafetyCopy();
  ASSERT_FALSE(copy.empty()) << b_.log();
  EXPECT_EQ(copy.string(), merged["keptCopy"]) << "the status names the copy";
  EXPECT_EQ(b_.backupsFolder(), copy.parent_path());
  EXPECT_EQ(before, sharedStateOf(json::parse(readWholeFile(copy))));
  EXPECT_TRUE(a_.lastSafetyCopy().empty()) << "A's push replaced only what both had agreed on";
  for (const auto* device : {&a_, &b_})
    EXPECT_EQ(std::string::npos, device->log().find("Entry from-")) << "payload text in the log:\n" << device->log();
}

TEST_F(SyncTwoDevices, SigningInKeepsTheFoldersOwnDataBesideTheAccounts) {
  a_.command(kSignUp);
  a_.command("account acc-1 Checking");
  a_.command("add t1 acc-1 12.5");
  a_.sync();
  b_.command("account own Wallet");
  b_.command("add own-1 own 5");
  b_.sync();  // as its anonymous user

  b_.command(kSignIn);
  b_.sync();
  a_.sync();

  expectBothHold({"own-1", "t1"}, {{"acc-1", 12.5}, {"own", 5}});
  ASSERT_FALSE(b_.lastSafetyCopy().empty()) << b_.log();
}

// A's run fails while it is offline; its edit waits for the next one.
TEST_F(SyncTwoDevices, AnEditMadeOfflineSurvivesTheOtherDevicesSync) {
  agreeOnOneAccount();
  a_.command("add a-coffee acc-1 2");
  failExchangeAndFallback();
  EXPECT_FALSE(a_.command("sync")["status"]["lastError"].is_null()) << "A is offline";
  b_.command("add b-lunch acc-1 6");
  b_.sync();

  a_.sync();
  b_.sync();

  expectBothHold({"a-coffee", "b-lunch", "t1", "t2"}, {{"acc-1", 12.5 + 40 + 2 + 6}});
}

TEST_F(SyncTwoDevices, ARowDeletedOnBStaysDeletedForTwoMoreRounds) {
  agreeOnOneAccount();
  b_.command("delete t2");
  a_.command("add a-0 acc-1 1");  // A edits too before it hears of the deletion
  b_.sync();
  a_.sync();
  b_.sync();
  expectBothHold({"a-0", "t1"}, {{"acc-1", 12.5 + 1}});

  for (int round = 1; round <= 2; ++round) {
    const auto n = std::to_string(round);
    a_.command("add a-" + n + " acc-1 1");
    b_.command("add b-" + n + " acc-1 1");
    a_.sync();
    b_.sync();
    a_.sync();
  }

  expectBothHold({"a-0", "a-1", "a-2", "b-1", "b-2", "t1"}, {{"acc-1", 12.5 + 5}});
}

// A preference deleted on one device is deleted on the other, whether the
// other takes the document as it is or merges it with edits of its own.
TEST_F(SyncTwoDevices, APreferenceDeletedOnOneDeviceIsDeletedOnTheOther) {
  agreeOnOneAccount();
  a_.command("set user_base_currency USD");
  a_.command("set last_transaction_account_id acc-1");
  a_.sync();
  b_.sync();
  ASSERT_EQ("USD", b_.document()["preferences"].value("user_base_currency", ""));

  a_.command("unset theme_mode");
  a_.sync();
  b_.sync();  // only A changed: B takes its document
  a_.sync();
  for (auto* device : {&a_, &b_})
    EXPECT_FALSE(device->document()["preferences"].contains("theme_mode")) << (device == &a_ ? "A" : "B");

  b_.command("unset user_base_currency");
  a_.command("add a-1 acc-1 2");  // A edits too: B's deletion reaches it through a merge
  a_.command("unset last_transaction_account_id");
  b_.sync();
  a_.sync();
  b_.sync();
  for (auto* device : {&a_, &b_}) {
    const auto preferences = device->document()["preferences"];
    EXPECT_FALSE(preferences.contains("user_base_currency")) << (device == &a_ ? "A" : "B");
    EXPECT_FALSE(preferences.contains("last_transaction_account_id")) << (device == &a_ ? "A" : "B");
  }
  expectBothHold({"a-1", "t1", "t2"}, {{"acc-1", 12.5 + 40 + 2}});
}

// Nothing was agreed before a device's first pull, so none of its own
// preferences counts as deleted: they stay, and travel at its next run.
TEST_F(SyncTwoDevices, AFirstPullIntoAnEmptyStoreKeepsTheDevicesOwnPreferences) {
  a_.command(kSignUp);
  a_.command("account acc-1 Checking");
  a_.command("set theme_mode ThemeMode.dark");
  a_.sync();
  b_.command("set user_base_currency GBP");

  b_.command(kSignIn);
  b_.sync();
  b_.sync();
  a_.sync();

  for (auto* device : {&a_, &b_}) {
    const auto preferences = device->document()["preferences"];
    EXPECT_EQ("ThemeMode.dark", preferences.value("theme_mode", "")) << (device == &a_ ? "A" : "B");
    EXPECT_EQ("GBP", preferences.value("user_base_currency", "")) << (device == &a_ ? "A" : "B");
  }
  EXPECT_EQ(a_.sharedState(), b_.sharedState());
}

// The per-table copies on the backend keep every row they were ever sent;
// a device whose exchange fails takes from them only what it never saw
// deleted.
TEST_F(SyncTwoDevices, AForcedFullStateFailureBringsNoDeletedRowBack) {
  agreeOnOneAccount();
  failExchange();
  a_.sync();  // the fallback sends every row to the per-table copies
  b_.command("delete t2");
  b_.sync();
  a_.sync();
  expectBothHold({"t1"}, {{"acc-1", 12.5}});

  b_.command("delete t1");
  b_.command("add b-1 acc-1 3");
  failExchange();
  b_.sync();  // B's deletion of t1 is not agreed yet, t2's is
  failExchange();
  a_.sync();  // A takes B's new row; t2 it saw deleted, and it stays out
  b_.sync();
  a_.sync();
  b_.sync();

  expectBothHold({"b-1"}, {{"acc-1", 3}});
}

// The restore counts as a local change: the older store goes up at the next
// run, and the other device takes it.
TEST_F(SyncTwoDevices, ARestoredOlderBackupIsPushedAndThenPulledByTheOtherDevice) {
  agreeOnOneAccount();
  testkit::TempDirectory folder;
  const auto backup = folder.path() / "backup.json";
  a_.command("export " + backup.string());
  const auto older = sharedStateOf(json::parse(readWholeFile(backup)));
  a_.command("add t3 acc-1 8");
  a_.sync();
  b_.sync();
  ASSERT_EQ((std::vector<std::string>{"t1", "t2", "t3"}), idsOf(b_.sharedState(), "transactions"));

  a_.command("restore " + backup.string());
  a_.sync();
  b_.sync();

  EXPECT_EQ(older, a_.sharedState());
  EXPECT_EQ(older, b_.sharedState());
}

// Signing out on B ends B's session only: A goes on syncing, and can still
// delete the account, while B keeps its local data.
TEST_F(SyncTwoDevices, SigningOutOnBLeavesASyncingAndAbleToDeleteTheAccount) {
  agreeOnOneAccount();
  b_.command("signout");
  a_.command("add after acc-1 3");
  a_.sync();
  EXPECT_EQ(3u, idsOf(a_.sharedState(), "transactions").size());

  a_.command("deleteaccount");
  const auto left = a_.sharedState();
  EXPECT_TRUE(left["transactions"].empty() && left["accounts"].empty()) << left.dump();
  EXPECT_EQ((std::vector<std::string>{"t1", "t2"}), idsOf(b_.sharedState(), "transactions"))
      << "B's local data stays when it signs out";
  EXPECT_DOUBLE_EQ(-52.5, b_.command("balance acc-1")["balance"].get<double>());
  EXPECT_NE(200, server_.send("POST", "/auth/v1/token?grant_type=password",
                              {{"email", "owner@example.com"}, {"password", "secret-words"}})
                     .status)
      << "the account is gone";
}

// The files a device keeps of the account's rows beside its store: the sync
// safety copies and the agreed document with its deleted rows.
std::vector<std::string> syncKeepingsOf(const SyncDevice& device) {
  std::vector<std::string> names;
  for (const auto& folder : {device.dataFolder(), device.backupsFolder()}) {
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const auto name = entry.path().filename().string();
      if (name.starts_with("pre-sync-") || name.starts_with("sync-ancestor-") || name.starts_with("sync-deleted-"))
        names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool holdsKeepingStartingWith(const std::vector<std::string>& names, const std::string& start) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return name.starts_with(start); });
}

// Deleting the account on A leaves no copy of its rows on A; B, whose
// session went with the account, is told so in a sentence and keeps its own
// store, and its log keeps the server's words.
TEST_F(SyncTwoDevices, DeletingTheAccountLeavesNoCopyOfItsRowsAndTheOtherDeviceIsToldInASentence) {
  agreeOnOneAccount();
  b_.command("delete t2");
  b_.command("add from-b acc-1 4");
  a_.command("add from-a acc-1 3");
  b_.sync();
  a_.sync();  // merges B's edits: a safety copy, the agreed document, the deleted row
  const auto before = syncKeepingsOf(a_);
  for (const char* start : {"pre-sync-", "sync-ancestor-", "sync-deleted-"})
    ASSERT_TRUE(holdsKeepingStartingWith(before, start)) << start << " missing before the deletion";

  a_.command("deleteaccount");
  EXPECT_EQ(std::vector<std::string>{}, syncKeepingsOf(a_));
  EXPECT_TRUE(a_.sharedState()["transactions"].empty());

  const auto status = b_.command("sync")["status"];
  EXPECT_EQ("Your cloud session has ended. Sign in again to keep syncing.", status["lastError"]);
  EXPECT_EQ((std::vector<std::string>{"from-b", "t1"}), idsOf(b_.sharedState(), "transactions"));
  EXPECT_NE(std::string::npos, b_.log().find("The token's session has ended")) << b_.log();
}

}  // namespace
}  // namespace vandrelle
