/*
 * Tells when the session owes a second factor. sessionAwaitsSecondFactor answers true when the
 * current level is aal1 and the next one is aal2. mayBeHeldToSecondFactor screens a refusal: only
 * a 403 for a signed-in, non-anonymous aal1 session qualifies. refreshedSessionAwaitsSecondFactor
 * refreshes the session and then asks sessionAwaitsSecondFactor again, and
 * reportAwaitingSecondFactor puts the request for the code into the status.
 */
#include "app/services/cloud/sync_second_factor.h"

#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_service.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/rest_error.h"

namespace vandrelle {
namespace {

// Only a RestError with status 403 counts; any other exception type gives false.
bool isForbidden(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const RestError& refused) {
    return refused.status() == 403;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool SyncService::sessionAwaitsSecondFactor() {
  if (!BackendClient::isInitialized() || !AuthService::isLoggedIn()) return false;
  const auto& auth = AuthService::auth();
  return auth.currentLevel() == AssuranceLevel::aal1 && auth.nextLevel() == AssuranceLevel::aal2;
}

bool mayBeHeldToSecondFactor(std::exception_ptr error) {
  if (!isForbidden(error) || !BackendClient::isInitialized() || !AuthService::isLoggedIn()) return false;
  return !AuthService::isAnonymous() && AuthService::auth().currentLevel() == AssuranceLevel::aal1;
}

Task<bool> refreshedSessionAwaitsSecondFactor() {
  Task<bool>::Promise answer;
  AuthService::refreshSession().then(
      [answer](AuthSession) { answer.setValue(SyncService::sessionAwaitsSecondFactor()); },
      [answer](std::exception_ptr) { answer.setValue(false); });
  return answer.task();
}

void reportAwaitingSecondFactor() {
  SyncService::emitStatus(SyncService::status().copyWith(
      {.isSyncing = false, .lastError = SyncService::kSecondFactorText, .awaitsSecondFactor = true}));
}

}  // namespace vandrelle
