#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/services/app_storage.h"
#include "app/services/cloud/sync_local_document.h"
#include "app/services/data_exchange/store_safety_copy.h"
#include "app/services/preference_keys.h"
#include "platform/files/atomic_file.h"
#include "tests/app/services/cloud/sync_engine_fixture.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::SyncEngineTest;

constexpr char kRemoteHash[] = "remote01";
constexpr char kRowTime[] = "2024-04-10T08:00:00.000";
constexpr char kCopyStamp[] = "20240415-120000";  // the fixture's clock

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(0, ::stat(path.c_str(), &status)) << path;
  return status.st_mode & 0777;
}

// The two merges that replace a side holding unagreed data: one that takes
// the other device's rows into the store, one that pushes over a remote
// version of a row this device changed too.
enum class Replaced { localStore, remoteCopy };

struct ReplacementCase {
  const char* name;
  Replaced replaced;
  const char* kind;  // of the copy it keeps
};

const ReplacementCase kReplacementCases[] = {
    {"a first merge over local rows", Replaced::localStore, "pre-sync"},
    {"a merge that pushes over a remote version", Replaced::remoteCopy, "pre-sync-cloud"},
};

class SyncSafetyCopy : public SyncEngineTest {
 protected:
  fs::path backups() const { return home_.supportDirectory() / "backups"; }

  // A first run over local rows: a remote copy of two other accounts,
  // merged into the store; or one of the local account renamed, which the
  // merge replaces by this device's version.
  void arrange(Replaced replaced) {
    await(AppStorage::remove(preference_keys::syncStateBaseHashKey(userId_)));
    putSyncRow(replaced == Replaced::localStore ? remoteDocument() : renamedLocalAccount(), kRemoteHash, kRowTime);
  }

  std::string renamedLocalAccount() {
    auto document = nlohmann::ordered_json::parse(await(DatabaseService::exportToJson()));
    document["accounts"][0]["name"] = "Renamed there";
    return document.dump();
  }

  // The number of copies in the backups folder by kind.
  std::map<std::string, int> copiesByKind() const {
    std::map<std::string, int> kinds;
    for (const auto& entry : fs::directory_iterator(backups())) {
      const auto name = entry.path().filename().string();
      ++kinds[name.substr(0, name.size() - std::string("-20240101-000000.json").size())];
    }
    return kinds;
  }
};

TEST_F(SyncSafetyCopy, TheCopyIsNamedInOneLogLineThatCarriesNoPayloadTextAndIsPrivate) {
  arrange(Replaced::localStore);
  const auto log = runCapturingLog();
  const auto copy = backups() / ("pre-sync-" + std::string(kCopyStamp) + ".json");
  EXPECT_NE(std::string::npos, log.find("SyncService: Kept a copy of the replaced data in " + copy.string() + "\n"))
      << log;
  EXPECT_EQ(0600u, modeOf(copy));
  EXPECT_EQ(0700u, modeOf(backups()));
  for (const char* payloadText : {"Entry t1", "Local", "Remote r1", "rt1"})
    EXPECT_EQ(std::string::npos, log.find(payloadText)) << payloadText << " in\n" << log;
  EXPECT_EQ((std::vector<std::string>{"a1", "r1", "r2"}), accountIds()) << "the merge went ahead";
}

TEST_F(SyncSafetyCopy, AnEleventhCopyRemovesTheOldestOfItsKindOnly) {
  for (const auto& c : kReplacementCases) {
    SyncService::resetForTesting();
    fs::remove_all(backups());
    fs::create_directories(backups());
    for (const char* kind : {"pre-sync", "pre-sync-cloud", "pre-restore"})
      for (int day = 1; day <= 10; ++day)
        std::ofstream(backups() / (std::string(kind) + "-202401" + (day < 10 ? "0" : "") + std::to_string(day) +
                                   "-000000.json"))
            << "{}";
    arrange(c.replaced);

    EXPECT_TRUE(await(SyncService::syncFullState(userId_))) << c.name;

    EXPECT_EQ((std::map<std::string, int>{{"pre-restore", 10}, {"pre-sync", 10}, {"pre-sync-cloud", 10}}),
              copiesByKind())
        << c.name;
    EXPECT_FALSE(fs::exists(backups() / (std::string(c.kind) + "-20240101-000000.json"))) << c.name;
    EXPECT_TRUE(fs::exists(backups() / (std::string(c.kind) + "-" + kCopyStamp + ".json"))) << c.name;
  }
}

TEST_F(SyncSafetyCopy, ACopyThatCannotBeWrittenEndsTheRunWithItsErrorAndReplacesNothing) {
  for (const auto& c : kReplacementCases) {
    SyncService::resetForTesting();
    arrange(c.replaced);
    std::ofstream(backups()) << "a file where the folder belongs";
    const auto agreedBase = storedBase();

    const auto log = runCapturingLog();

    const auto& error = SyncService::status().lastError;
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ("Something went wrong on this device. Please try again.", *error) << c.name;
    EXPECT_NE(std::string::npos, log.find("SyncService Error: ")) << log;
    EXPECT_NE(std::string::npos, log.find("backups")) << "the log names the folder:\n" << log;
    EXPECT_EQ((std::vector<std::string>{"a1"}), accountIds()) << c.name;
    EXPECT_EQ(kRemoteHash, syncRow()["payload_hash"]) << c.name;
    EXPECT_EQ(agreedBase, storedBase()) << c.name;
    fs::remove(backups());
  }
}

// The download is held on the server while a transaction is saved: the
// import then finds the store changed since the export and writes nothing.
TEST_F(SyncSafetyCopy, ATransactionSavedDuringTheDownloadStaysAndTheNextPullKeepsItInItsCopy) {
  storeAgreement(localHash(), "2024-04-01T00:00:00.000");  // only the remote side changed: a pull
  putSyncRow(remoteDocument(), kRemoteHash, kRowTime);
  const auto agreedBase = storedBase();
  server_.call("POST", "/_dev/hold",
               {{"method", "GET"}, {"path", "/rest/v1/user_sync_state"}, {"query", "select=payload&"},
                {"milliseconds", 60000}});
  clearRequestLog();

  testing::internal::CaptureStderr();
  const auto run = SyncService::performSync();
  ASSERT_TRUE(testkit::pumpUntil([&] {
    for (const auto& query : queriesOf("GET", "/rest/v1/user_sync_state"))
      if (query.starts_with("select=payload&")) return true;
    return false;
  }));
  await(DatabaseService::insertTransaction(transaction("saved-meanwhile", "a1", 7, false)));
  server_.call("POST", "/_dev/release");
  ASSERT_TRUE(testkit::pumpUntil([&] { return run.isReady(); }));
  const auto log = testing::internal::GetCapturedStderr();
  run.wait();

  EXPECT_EQ((std::vector<std::string>{"saved-meanwhile", "t1"}), transactionIds());
  EXPECT_FALSE(SyncService::status().isSyncing);
  EXPECT_FALSE(SyncService::status().lastError);
  EXPECT_FALSE(SyncService::status().lastSyncAt) << "no run has completed";
  EXPECT_EQ(agreedBase, storedBase());
  EXPECT_FALSE(fs::exists(backups())) << "the store held nothing unagreed when it was exported";
  EXPECT_NE(std::string::npos, log.find("SyncService: The store changed during the sync; nothing was replaced."))
      << log;

  // Now both sides changed: a merge, which keeps the store as it was, the
  // transaction included, in its copy first.
  runCapturingLog();
  EXPECT_EQ((std::vector<std::string>{"a1", "r1", "r2"}), accountIds());
  EXPECT_EQ((std::vector<std::string>{"rt1", "rt2", "rt3", "saved-meanwhile", "t1"}), transactionIds());
  const auto copy = nlohmann::json::parse(readWholeFile(backups() / ("pre-sync-" + std::string(kCopyStamp) + ".json")));
  std::vector<std::string> kept;
  for (const auto& row : copy["transactions"]) kept.push_back(row["id"]);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ((std::vector<std::string>{"saved-meanwhile", "t1"}), kept);
}

}  // namespace
}  // namespace vandrelle
