/*
 * Drives SyncService::syncFullState against the local server, which exchanges the whole store as
 * one document in the user_sync_state row. A table of cases sets the stored agreement (base hash
 * and stamp) and the remote row. Each case then checks which move ran, the result, the agreement
 * stored afterwards, which side was copied to the backups folder, and which requests reached the
 * row. Two more tests cover an unchanged second run and a row without a payload.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/services/app_storage.h"
#include "app/services/cloud/sync_exchange_decision.h"
#include "app/services/preference_keys.h"
#include "platform/files/atomic_file.h"
#include "tests/app/services/cloud/sync_engine_fixture.h"

namespace vandrelle {
namespace {

using testkit::SyncEngineTest;

// Stands for the local content hash in the cases below.
constexpr char kLocal[] = "<local>";
constexpr char kNow[] = "2024-04-15T12:00:00.000";  // the fixture's clock

// The side a move replaces is kept when it holds unagreed data.
enum class Kept { nothing, localCopy, cloudCopy };

// One row of the exchange table. base and stamp are the stored agreement, absent on a first run.
// remoteRow says whether a sync row exists, with remoteHash and updatedAt as its hash and time.
// move and kept are what the run must do.
struct ExchangeCase {
  const char* name;
  std::optional<const char*> base;
  std::optional<const char*> stamp;
  bool remoteRow;
  const char* remoteHash;
  std::optional<const char*> updatedAt;
  SyncMove move;
  Kept kept;
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const ExchangeCase& c, std::ostream* out) { *out << c.name; }

class SyncFullStateExchange : public SyncEngineTest, public testing::WithParamInterface<ExchangeCase> {
 protected:
  // Swaps the kLocal marker for the store's real content hash, which is known only once the
  // fixture has filled the store. Any other text is used as the hash itself.
  std::string resolve(const char* hash) { return hash == std::string(kLocal) ? localHash() : hash; }

  std::vector<std::string> syncRowQueries(const std::string& method) const {
    return queriesOf(method, "/rest/v1/user_sync_state");
  }
  // A payload read shows as a GET whose query starts with select=payload&. The cheaper read asks
  // only for the hash and time.
  bool fetchedPayload() const {
    for (const auto& query : syncRowQueries("GET"))
      if (query.starts_with("select=payload&")) return true;
    return false;
  }
  // The names of the files in the backups folder.
  std::vector<std::string> copies() const {
    std::vector<std::string> names;
    const auto folder = home_.supportDirectory() / "backups";
    // A missing backups folder counts as no copies rather than as an error.
    if (std::filesystem::exists(folder))
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_P(SyncFullStateExchange, MovesTheDocumentAndStoresTheAgreement) {
  const auto& c = GetParam();
  const auto local = localHash();
  // With a base, hash and stamp are stored together. Without one, a stamp alone may still be set,
  // which the NoBaseButAStampAfterTheRow case needs.
  if (c.base) storeAgreement(resolve(*c.base), c.stamp);
  else if (c.stamp) await(AppStorage::setString(preference_keys::syncStateLastStampKey(userId_), *c.stamp));
  const auto remoteHash = resolve(c.remoteHash);
  const auto remote = remoteDocument();
  // The row's hash comes from the case rather than from the remote document, so each case picks
  // the hash relation it tests.
  if (c.remoteRow) putSyncRow(remote, remoteHash, c.updatedAt ? std::optional<std::string>(*c.updatedAt) : std::nullopt);
  // The export before the run is what a local backup copy must equal.
  const auto localBefore = await(DatabaseService::exportToJson());
  // Clearing the log leaves only the run's own requests for the checks below.
  clearRequestLog();

  const auto result = await(SyncService::syncFullState(userId_));

  // Both backup names carry the fixture's fixed clock, 2024-04-15 12:00:00, so the exact file
  // names are known in advance.
  const auto backups = home_.supportDirectory() / "backups";
  switch (c.kept) {
    case Kept::nothing:
      EXPECT_TRUE(copies().empty());
      break;
    case Kept::localCopy:
      EXPECT_EQ((std::vector<std::string>{"pre-sync-20240415-120000.json"}), copies());
      EXPECT_EQ(localBefore, readWholeFile(backups / "pre-sync-20240415-120000.json")) << "same clock, same export";
      break;
    case Kept::cloudCopy:
      EXPECT_EQ((std::vector<std::string>{"pre-sync-cloud-20240415-120000.json"}), copies());
      EXPECT_EQ(remote, readWholeFile(backups / "pre-sync-cloud-20240415-120000.json")) << "byte for byte";
      break;
  }

  switch (c.move) {
    case SyncMove::nothing:
      EXPECT_EQ((std::vector<std::string>{"a1"}), accountIds());
      // Nothing moved: the store keeps its one account, the remote's updated_at becomes the stored
      // stamp, and no payload is read or posted.
      EXPECT_EQ((SyncFullStateResult{1, 1, 1, 1}), result);
      EXPECT_EQ(local, storedBase());
      EXPECT_EQ(*c.updatedAt, storedStamp());
      EXPECT_TRUE(syncRowQueries("POST").empty());
      EXPECT_FALSE(fetchedPayload());
      break;
    case SyncMove::pull:
      // After a pull the store holds the remote document's accounts, and the remote hash becomes
      // the new base.
      EXPECT_EQ((std::vector<std::string>{"r1", "r2"}), accountIds());
      EXPECT_EQ((SyncFullStateResult{2, 3, 2, 3}), result);
      EXPECT_EQ(remoteHash, storedBase());
      EXPECT_EQ(*c.updatedAt, storedStamp());
      EXPECT_TRUE(syncRowQueries("POST").empty());
      break;
    case SyncMove::push: {
      EXPECT_EQ((std::vector<std::string>{"a1"}), accountIds());
      EXPECT_EQ((SyncFullStateResult{1, 1, 1, 1}), result);
      EXPECT_EQ(local, storedBase());
      // A push stamps both the stored agreement and the row with the fixture's current time.
      EXPECT_EQ(kNow, storedStamp());
      const auto row = syncRow();
      EXPECT_EQ(local, row["payload_hash"]);
      EXPECT_EQ(kNow, row["updated_at"]);
      EXPECT_EQ("a1", nlohmann::json::parse(row["payload"].get<std::string>())["accounts"][0]["id"]);
      // The payload is fetched only when the cloud side must be kept as a backup before it is
      // overwritten.
      EXPECT_EQ(c.kept == Kept::cloudCopy, fetchedPayload()) << "fetched only to be kept";
      break;
    }
    case SyncMove::merge: {
      // No agreed document is kept for these bases: the merge is the union.
      EXPECT_EQ((std::vector<std::string>{"a1", "r1", "r2"}), accountIds());
      // The merge holds the union of both sides' accounts. It reports that changes were merged and
      // gives the local backup's path as the kept copy.
      EXPECT_EQ((SyncFullStateResult{3, 4, 3, 4, true, (backups / "pre-sync-20240415-120000.json").string()}), result);
      const auto row = syncRow();
      EXPECT_EQ(row["payload_hash"], storedBase());
      EXPECT_EQ(kNow, storedStamp());
      EXPECT_EQ(3u, nlohmann::json::parse(row["payload"].get<std::string>())["accounts"].size()) << "the merge is pushed";
      break;
    }
  }
}

// Equal hashes move nothing. Only one side differing from the base moves that side. Both
// differing, a missing updated_at, or no base against an existing row all merge and keep a local
// copy. No row at all means a push.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncFullStateExchange,
    testing::Values(
        ExchangeCase{"EqualHashes", "old", "2024-04-12T00:00:00.000", true, kLocal, "2024-04-10T08:00:00.000",
                     SyncMove::nothing, Kept::nothing},
        ExchangeCase{"OnlyRemoteChanged", kLocal, "2024-04-12T00:00:00.000", true, "remote01",
                     "2024-04-10T08:00:00.000", SyncMove::pull, Kept::nothing},
        ExchangeCase{"OnlyLocalChanged", "remote01", "2024-04-01T00:00:00.000", true, "remote01",
                     "2024-04-10T08:00:00.000", SyncMove::push, Kept::nothing},
        // Which side changed later no longer decides: both keep their edits.
        ExchangeCase{"BothChangedRemoteLater", "old", "2024-04-01T00:00:00.000", true, "remote01",
                     "2024-04-10T08:00:00.000", SyncMove::merge, Kept::localCopy},
        ExchangeCase{"BothChangedRemoteEarlier", "old", "2024-04-12T00:00:00.000", true, "remote01",
                     "2024-04-10T08:00:00.000", SyncMove::merge, Kept::localCopy},
        ExchangeCase{"NoUpdatedAt", "old", "2024-04-01T00:00:00.000", true, "remote01", std::nullopt,
                     SyncMove::merge, Kept::localCopy},
        // A first run whose store holds data merges it with the copy it finds.
        ExchangeCase{"FirstRunWithARow", std::nullopt, std::nullopt, true, "remote01", "2024-04-10T08:00:00.000",
                     SyncMove::merge, Kept::localCopy},
        ExchangeCase{"NoBaseButAStampAfterTheRow", std::nullopt, "2024-04-12T00:00:00.000", true, "remote01",
                     "2024-04-10T08:00:00.000", SyncMove::merge, Kept::localCopy},
        ExchangeCase{"NoRow", "old", "2024-04-12T00:00:00.000", false, "", std::nullopt, SyncMove::push, Kept::nothing},
        ExchangeCase{"FirstRunWithoutARow", std::nullopt, std::nullopt, false, "", std::nullopt, SyncMove::push, Kept::nothing}),
    [](const testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.name); });

class SyncFullState : public SyncEngineTest {};

TEST_F(SyncFullState, AnUnchangedStoreSendsNoUpsertAndFetchesNoPayloadOnItsSecondRun) {
  // The first run pushes the store, leaving base, stamp and row in agreement.
  await(SyncService::syncFullState(userId_));
  const auto pushed = syncRow();
  clearRequestLog();

  EXPECT_EQ((SyncFullStateResult{1, 1, 1, 1}), await(SyncService::syncFullState(userId_)));

  // The second run's only request to the row reads its hash and time, limited to one row for this
  // user.
  EXPECT_EQ((std::vector<std::string>{"select=payload_hash,updated_at&user_id=eq." + userId_ + "&limit=1"}),
            queriesOf("GET", "/rest/v1/user_sync_state"));
  EXPECT_TRUE(queriesOf("POST", "/rest/v1/user_sync_state").empty());
  EXPECT_EQ(pushed, syncRow());
  // The stored stamp stays the first push's updated_at, because the unchanged run writes no new
  // time.
  EXPECT_EQ(pushed["updated_at"], storedStamp());
}

// A row without a payload is no copy at all: a first run pushes over it
// instead of emptying the store.
TEST_F(SyncFullState, ARowWithoutAPayloadIsPushedOver) {
  // Covers both an empty-string payload and a JSON null payload.
  for (const nlohmann::json& payload : {nlohmann::json(""), nlohmann::json()}) {
    putSyncRow(payload, "remote01", "2024-04-10T08:00:00.000");
    // Removing base and stamp makes each pass a first run.
    await(AppStorage::remove(preference_keys::syncStateBaseHashKey(userId_)));
    await(AppStorage::remove(preference_keys::syncStateLastStampKey(userId_)));

    // The result matches that of the unchanged store, so nothing was pulled over it.
    EXPECT_EQ((SyncFullStateResult{1, 1, 1, 1}), await(SyncService::syncFullState(userId_))) << payload;

    EXPECT_EQ((std::vector<std::string>{"a1"}), accountIds());
    EXPECT_EQ(localHash(), syncRow()["payload_hash"]);
    EXPECT_EQ(localHash(), storedBase());
  }
}

}  // namespace
}  // namespace vandrelle
