/*
 * Sets up a sync test and gives it helpers. The constructor readies app storage, points the
 * process's backend client at the local test server with its anon key, and waits for anonymous
 * sign-in; it then records the user id that push and pull use. The other helpers read or clear the
 * server's request log, arm a delayed 503, or read and write remote rows as the signed-in user.
 * The destructor resets the shared backend client.
 */
#include "tests/app/services/cloud/sync_fixture.h"

#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "platform/backend/backend_client.h"

namespace vandrelle::testkit {

SyncTest::SyncTest() {
  pumpWait(AppStorage::init());
  initializeBackendClient(server_.url(), TestDevBackend::kAnonKey);
  pumpWait(AuthService::ensureInitialized());
  // Reads the user that auth initialisation left signed in.
  userId_ = AuthService::currentUser().value().id;
}

SyncTest::~SyncTest() { BackendClient::resetForTesting(); }

std::vector<std::string> SyncTest::queriesOf(const std::string& method, const std::string& path) const {
  std::vector<std::string> queries;
  for (const auto& entry : server_.call("GET", "/_dev/requests"))
    if (entry["method"] == method && entry["path"] == path) queries.push_back(entry["query"]);
  return queries;
}

void SyncTest::clearRequestLog() const { server_.call("DELETE", "/_dev/requests"); }

nlohmann::json SyncTest::remoteRows(const std::string& table) const {
  // The read carries the session's access token, so it returns this user's rows.
  return server_.call("GET", "/rest/v1/" + table + "?select=*&order=id.asc", nullptr,
                      AuthService::session().value().accessToken);
}

void SyncTest::putRemoteRows(const std::string& table, nlohmann::json rows) {
  // Rows are upserted on the user_id and id pair, so a row with the same pair is updated rather
  // than added again.
  await(BackendClient::rest().upsert(table, std::move(rows), {"user_id", "id"}));
}

void SyncTest::failLaterUpsert(const std::string& table, int passes) const {
  server_.call("POST", "/_dev/fail-later",
               {{"method", "POST"}, {"path", "/rest/v1/" + table}, {"passes", passes}, {"status", 503}});
}

nlohmann::json SyncTest::exportWithoutTime() {
  auto document = nlohmann::json::parse(await(DatabaseService::exportToJson()));
  // The export time is dropped so that exports made at different moments can compare equal.
  document.erase("exportedAt");
  return document;
}

}  // namespace vandrelle::testkit
