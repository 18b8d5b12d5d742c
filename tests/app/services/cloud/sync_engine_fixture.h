#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/services/cloud/sync_service.h"
#include "tests/app/services/cloud/sync_fixture.h"

namespace vandrelle::testkit {

// A sync test with a fresh sync engine: no loop, no run, the first status.
// The store starts with the local ledger (one account, one transaction).
class SyncEngineTest : public SyncTest {
 protected:
  SyncEngineTest();
  ~SyncEngineTest() override;

  // The local ledger's content hash as a run computes it.
  std::string localHash();
  // A full-state document of two accounts ("r1", "r2") and three
  // transactions, built from the local export's rows.
  std::string remoteDocument();

  // Writes the user's `user_sync_state` row; a null payload is sent as null,
  // a missing `updatedAt` is left out.
  void putSyncRow(const nlohmann::json& payload, const std::string& hash,
                  const std::optional<std::string>& updatedAt);
  // The user's row (all columns); null when there is none.
  nlohmann::json syncRow() const;

  void storeAgreement(const std::string& baseHash, const std::optional<std::string>& stamp);
  std::optional<std::string> storedBase() const;
  std::optional<std::string> storedStamp() const;

  std::vector<std::string> accountIds();
  // The requests of the log that read or write the sync row or the per-table
  // rows, as "<method> <path>?<query>".
  std::vector<std::string> requestLog() const;
  // Runs performSync to its end with the standard error captured; gives
  // what was written there.
  std::string runCapturingLog();
};

}  // namespace vandrelle::testkit
