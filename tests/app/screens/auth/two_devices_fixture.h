#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "tests/app/screens/auth/mfa_screen_fixture.h"
#include "tests/app/services/cloud/sync_device.h"

namespace vandrelle::testkit {

// Two devices against one local server: A is the sync device driver in a
// process of its own (its own data folder), B is this process, with its
// screen world's store and pages.
class TwoDevicesTest : public MfaScreenTest {
 protected:
  static std::vector<std::string> idsOf(const nlohmann::json& state, const char* list);

  // B's full-state document without what stays each device's own.
  static nlohmann::json stateHere();
  static double balanceHere(const std::string& accountId);

  // Both stores hold the same: exactly these transactions (each once) and
  // these accounts, with the balances that their expenses make.
  void expectBothHold(std::vector<std::string> transactions, const std::map<std::string, double>& spent);

  SyncDevice a_{*server_};
};

}  // namespace vandrelle::testkit
