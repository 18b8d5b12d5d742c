#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/services/cloud/sync_service.h"
#include "tests/app/services/ledger/holdings_fixture.h"
#include "tests/support/test_dev_backend.h"

namespace vandrelle::testkit {

// A ledger test (own store, fixed clock, local rate and price servers) with
// the local backend server on a free port and the process's backend client
// signed in anonymously to it, as start-up leaves it.
class SyncTest : public HoldingsTest {
 protected:
  SyncTest();
  ~SyncTest() override;

  // The queries of the requests of `method` to `path` since the log was
  // last cleared, in the order they came.
  std::vector<std::string> queriesOf(const std::string& method, const std::string& path) const;
  void clearRequestLog() const;
  // The signed-in user's rows of a remote table, ordered by id.
  nlohmann::json remoteRows(const std::string& table) const;
  // Upserts rows into a remote table through the backend client.
  void putRemoteRows(const std::string& table, nlohmann::json rows);
  // The request after `passes` more POSTs to `table` is answered with 503.
  void failLaterUpsert(const std::string& table, int passes) const;

  // The full-state document without its export time.
  nlohmann::json exportWithoutTime();

  // The message of the error the task fails with; "" when it succeeds.
  template <class T>
  std::string failureOf(const Task<T>& task) {
    try {
      await(task);
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  SyncPullResult pull() { return await(SyncService::pullFromCloud(userId_)); }
  SyncPushResult push() { return await(SyncService::pushToCloud(userId_)); }

  TestDevBackend server_;
  std::string userId_;
};

}  // namespace vandrelle::testkit
