#pragma once

#include <functional>
#include <string_view>

#include "platform/async/task.h"

namespace vandrelle {

// Deletes the user's account and all of its data, in this order, each step
// awaited:
//  1. the backend function "delete-account" (a POST with no body, as the
//     current session);
//  2. every account, one after another (its holdings, transactions and
//     series go with it), then every budget, then every savings goal;
//  3. whatever the ledger still holds but the price cache
//     (DatabaseService::deleteAllLedgerData);
//  4. the preferences `removesPreference` names, the sync's safety copies
//     and the user's agreed sync document with its deleted rows; then
//     `rebuildPreferenceLists` runs on the main loop, so that the notifiers
//     holding lists read from them build again from the emptied store and
//     no list they held is written back later (also when a later step fails);
//  5. the sign-out (the backend client's session entries go with it).
// The first error ends the run and fails the task; what was deleted before
// it stays deleted.
//
// Without a backend client (initializeBackendClient) the run fails at
// step 1. Threads: main loop.
class AccountDeletion {
 public:
  AccountDeletion() = delete;

  static constexpr char kFunctionName[] = "delete-account";

  static Task<void> run(std::function<void()> rebuildPreferenceLists);

  // The application's data keys (isApplicationPreferenceKey) with their
  // "_unreadable" copies; this device's settings (`theme_mode`,
  // `biometric_enabled`, `dismissed_update_version`) and every key of
  // someone else stay.
  static bool removesPreference(std::string_view key);
};

}  // namespace vandrelle
