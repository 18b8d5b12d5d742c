#include "app/services/cloud/account_deletion.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/app_storage.h"
#include "app/services/application_preference_key.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_ancestor.h"
#include "app/services/cloud/sync_row_marks.h"
#include "app/services/cloud/sync_safety_copies.h"
#include "app/services/ledger/database_service.h"
#include "app/services/preference_keys.h"
#include "platform/async/executor.h"
#include "platform/backend/backend_client.h"

namespace vandrelle {
namespace {

namespace keys = preference_keys;

// Settings of this device rather than data of the account.
constexpr std::array<std::string_view, 3> kDeviceSettings{keys::kThemeMode, keys::kBiometricEnabled,
                                                          keys::kDismissedUpdateVersion};

// Background code: waits on each ledger and preference step in turn; then
// the files the sync kept of the account's rows.
void deleteLocalData(const std::string& userId) {
  for (const Account& account : DatabaseService::getAccounts().wait()) DatabaseService::deleteAccount(account.id()).wait();
  for (const Budget& budget : DatabaseService::getBudgets().wait()) DatabaseService::deleteBudget(budget.id()).wait();
  for (const SavingsGoal& goal : DatabaseService::getSavingsGoals().wait())
    DatabaseService::deleteSavingsGoal(goal.id()).wait();
  DatabaseService::deleteAllLedgerData().wait();
  std::vector<Task<void>> removals;
  for (const auto& [key, value] : AppStorage::getAllPreferences())
    if (AccountDeletion::removesPreference(key)) removals.push_back(AppStorage::remove(key));
  for (const auto& removal : removals) removal.wait();
  removeSyncSafetyCopies();
  if (!userId.empty()) {
    forgetSyncAncestor(userId);
    forgetSyncRowMarks(userId);
  }
}

// The backend function, called as the current session with no body.
Task<nlohmann::json> backendCall() {
  if (!BackendClient::isInitialized())
    return Task<nlohmann::json>::fromException(
        std::make_exception_ptr(std::runtime_error(AuthService::kNotConnected)));
  return BackendClient::functions().invoke(AccountDeletion::kFunctionName, nullptr);
}

}  // namespace

bool AccountDeletion::removesPreference(std::string_view key) {
  using preference_keys::kUnreadableKeySuffix;
  if (key.ends_with(kUnreadableKeySuffix)) key.remove_suffix(std::string_view(kUnreadableKeySuffix).size());
  return isApplicationPreferenceKey(key) &&
         std::find(kDeviceSettings.begin(), kDeviceSettings.end(), key) == kDeviceSettings.end();
}

Task<void> AccountDeletion::run(std::function<void()> rebuildPreferenceLists) {
  const auto user = BackendClient::isInitialized() ? AuthService::currentUser() : std::nullopt;
  const std::string userId = user ? user->id : "";
  return backendCall()
      .next([rebuildPreferenceLists, userId](nlohmann::json) {
        auto deleted = runInBackground([userId] { deleteLocalData(userId); });
        // Whatever the outcome, preferences may be gone already: no notifier
        // may keep an old list. Registered first, so it runs before the next
        // step; an error still travels on through `deleted`.
        deleted.then(rebuildPreferenceLists, [rebuildPreferenceLists](std::exception_ptr) { rebuildPreferenceLists(); });
        return deleted;
      })
      .next([] { return AuthService::signOut(); });
}

}  // namespace vandrelle
