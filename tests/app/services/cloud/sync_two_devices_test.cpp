#include <gtest/gtest.h>

#include <filesystem>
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
// changed and the row later than its agreement, and pulls.
TEST_F(SyncTwoDevices, ATrueConflictKeepsTheLosingSideWholeInTheCopyItsLogNames) {
  agreeOnOneAccount();
  a_.command("add from-a acc-1 3");
  b_.command("add from-b acc-1 4");
  b_.command("change t1 1");
  const auto losing = b_.sharedState();

  a_.sync();
  b_.sync();

  EXPECT_EQ(a_.sharedState(), b_.sharedState());
  EXPECT_EQ((std::vector<std::string>{"from-a", "t1", "t2"}), idsOf(b_.sharedState(), "transactions"));
  const auto copy = b_.lastSafetyCopy();
  ASSERT_FALSE(copy.empty()) << b_.log();
  EXPECT_EQ(b_.backupsFolder(), copy.parent_path());
  EXPECT_EQ(losing, sharedStateOf(json::parse(readWholeFile(copy))));
  EXPECT_TRUE(a_.lastSafetyCopy().empty()) << "A's push replaced only what both had agreed on";

  b_.command("restore " + copy.string());
  EXPECT_EQ(losing, b_.sharedState()) << "the copy gives back the store it replaced";
  for (const auto* device : {&a_, &b_})
    EXPECT_EQ(std::string::npos, device->log().find("Entry from-")) << "payload text in the log:\n" << device->log();
}

TEST_F(SyncTwoDevices, SigningInReplacesTheFoldersAnonymousDataAndTheCopyHoldsIt) {
  a_.command(kSignUp);
  a_.command("account acc-1 Checking");
  a_.command("add t1 acc-1 12.5");
  a_.sync();
  b_.command("account own Wallet");
  b_.command("add own-1 own 5");
  b_.sync();  // as its anonymous user
  const auto anonymous = b_.sharedState();

  b_.command(kSignIn);
  b_.sync();

  EXPECT_EQ(a_.sharedState(), b_.sharedState());
  ASSERT_FALSE(b_.lastSafetyCopy().empty()) << b_.log();
  EXPECT_EQ(anonymous, sharedStateOf(json::parse(readWholeFile(b_.lastSafetyCopy()))));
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

}  // namespace
}  // namespace vandrelle
