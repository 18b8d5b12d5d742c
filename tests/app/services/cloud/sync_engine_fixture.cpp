/*
 * Implements the SyncEngineTest helpers around a sync service that is reset before and after each
 * test. Each test starts from a seeded account a1 with transaction t1. Helpers hash the local
 * ledger, build a remote document from exported rows, and write and read the user's sync row on
 * the dev server. Others store and read the per-user agreement preferences and drive performSync
 * to its end with its log captured.
 */
#include "tests/app/services/cloud/sync_engine_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_local_document.h"
#include "app/services/cloud/sync_remote_row.h"
#include "app/services/preference_keys.h"
#include "platform/async/executor.h"
#include "platform/backend/backend_client.h"

namespace vandrelle::testkit {

SyncEngineTest::SyncEngineTest() {
  // The reset comes before seeding, so no loop or run left from an earlier test sees these rows.
  // The destructor resets again so nothing carries into the next test.
  SyncService::resetForTesting();
  await(DatabaseService::insertAccount(account("a1", "EUR", 0, "Local")));
  await(DatabaseService::insertTransaction(transaction("t1", "a1", 5, false)));
}

SyncEngineTest::~SyncEngineTest() { SyncService::resetForTesting(); }

std::string SyncEngineTest::localHash() {
  // The hash is computed on a background task and awaited.
  return await(runInBackground([] { return exportLocalSyncDocument().hash; }));
}

std::string SyncEngineTest::remoteDocument() {
  // The first exported account and transaction serve as templates, so the remote rows carry every
  // column the export writes. at(0) relies on the a1 and t1 seeded by the constructor.
  auto document = nlohmann::ordered_json::parse(await(DatabaseService::exportToJson()));
  auto accountRow = document["accounts"].at(0);
  auto transactionRow = document["transactions"].at(0);
  document["accounts"] = nlohmann::ordered_json::array();
  for (const char* id : {"r1", "r2"}) {
    accountRow["id"] = id;
    accountRow["name"] = std::string("Remote ") + id;
    document["accounts"].push_back(accountRow);
  }
  document["transactions"] = nlohmann::ordered_json::array();
  // All three remote transactions belong to r1; r2 has none.
  for (const char* id : {"rt1", "rt2", "rt3"}) {
    transactionRow["id"] = id;
    transactionRow["accountId"] = "r1";
    document["transactions"].push_back(transactionRow);
  }
  return document.dump();
}

void SyncEngineTest::putSyncRow(const nlohmann::json& payload, const std::string& hash,
                                const std::optional<std::string>& updatedAt) {
  // The upsert keys on user_id, so a second call replaces the user's one row.
  nlohmann::json row{{"user_id", userId_}, {"payload", payload}, {"payload_hash", hash}};
  if (updatedAt) row["updated_at"] = *updatedAt;
  await(BackendClient::rest().upsert(kSyncStateTable, std::move(row), {"user_id"}));
}

nlohmann::json SyncEngineTest::syncRow() const {
  const auto rows = server_.call("GET", "/rest/v1/user_sync_state?select=*", nullptr,
                                 AuthService::session().value().accessToken);
  // An empty result gives a null json, which the header promises for a user without a row.
  return rows.empty() ? nlohmann::json() : rows.front();
}

void SyncEngineTest::storeAgreement(const std::string& baseHash, const std::optional<std::string>& stamp) {
  await(AppStorage::setString(preference_keys::syncStateBaseHashKey(userId_), baseHash));
  // Without a stamp, any stamp already stored stays as it was.
  if (stamp) await(AppStorage::setString(preference_keys::syncStateLastStampKey(userId_), *stamp));
}

std::optional<std::string> SyncEngineTest::storedBase() const {
  return AppStorage::getString(preference_keys::syncStateBaseHashKey(userId_));
}

std::optional<std::string> SyncEngineTest::storedStamp() const {
  return AppStorage::getString(preference_keys::syncStateLastStampKey(userId_));
}

std::vector<std::string> SyncEngineTest::accountIds() {
  std::vector<std::string> ids;
  for (const auto& stored : await(DatabaseService::getAccounts())) ids.push_back(stored.id());
  // Sorted so that comparisons do not depend on the order getAccounts returns.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::string> SyncEngineTest::requestLog() const {
  std::vector<std::string> requests;
  for (const auto& entry : server_.call("GET", "/_dev/requests")) {
    const std::string path = entry["path"];
    // Requests outside /rest/v1/ are dropped.
    if (!path.starts_with("/rest/v1/")) continue;
    requests.push_back(entry["method"].get<std::string>() + " " + path + "?" + entry["query"].get<std::string>());
  }
  return requests;
}

std::string SyncEngineTest::runCapturingLog() {
  testing::internal::CaptureStderr();
  const auto run = SyncService::performSync();
  const bool ended = pumpUntil([&] { return run.isReady(); });
  // Standard error is restored before any throw, so the capture never stays on after a hung run.
  auto log = testing::internal::GetCapturedStderr();
  // A run that never ends fails the test instead of hanging it.
  if (!ended) throw std::runtime_error("The sync run did not end before the deadline; its log:\n" + log);
  // Reached only once the run is ready, so the wait does not block.
  run.wait();
  return log;
}

}  // namespace vandrelle::testkit
