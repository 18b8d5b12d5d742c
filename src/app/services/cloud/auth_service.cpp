/*
 * Forwards each authentication operation to the backend client's AuthClient, which auth() fetches
 * from BackendClient on every call. A few operations add rules of their own: anonymous sign-in
 * that never fails, a check for an anonymous user before an email upgrade, and answers given
 * without a client set up.
 */
#include "app/services/cloud/auth_service.h"

#include <stdexcept>

#include "platform/backend/backend_client.h"

namespace vandrelle {

AuthClient& AuthService::auth() { return BackendClient::auth(); }

Task<void> AuthService::ensureInitialized() {
  // With no client, or with a session already present, the task completes at once and nothing is
  // requested.
  if (!BackendClient::isInitialized() || auth().currentSession()) return Task<void>::capture([] {});
  // The promise is settled on success and on failure alike, which is why this task never fails.
  typename Task<void>::Promise done;
  // No backend at start is a normal state: sync and the settings page say so later.
  auth().signInAnonymously().then([done](AuthSession) { done.setValue(); },
                                  [done](std::exception_ptr) { done.setValue(); });
  return done.task();
}

Task<SignUpResult> AuthService::signUp(const std::string& email, const std::string& password) {
  return auth().signUp(email, password);
}

Task<AuthSession> AuthService::signIn(const std::string& email, const std::string& password) {
  return auth().signInWithPassword(email, password);
}

Task<void> AuthService::resetPassword(const std::string& email) { return auth().resetPasswordForEmail(email); }

Task<void> AuthService::signOut() { return auth().signOut(); }

Task<void> AuthService::upgradeToEmail(const std::string& email, const std::string& password) {
  // The check is made from the cached current user, before any request goes to the server.
  if (!isAnonymous())
    return Task<void>::fromException(std::make_exception_ptr(std::runtime_error("User is not anonymous.")));
  auto update = auth().updateUser(email, password);
  // The promise turns the Task<AuthUser> into a Task<void>, dropping the user while passing on any
  // error unchanged.
  typename Task<void>::Promise done;
  update.then([done](AuthUser) { done.setValue(); }, [done](std::exception_ptr error) { done.setException(error); });
  return done.task();
}

Task<TotpEnrollment> AuthService::enrollTotp(const std::string& friendlyName) {
  return auth().enrollTotp(friendlyName, kTotpIssuer);
}

Task<AuthSession> AuthService::verifyTotp(const std::string& code, const std::string& factorId) {
  return auth().challengeAndVerify(factorId, code);
}

Task<std::string> AuthService::unenrollTotp(const std::string& factorId) { return auth().unenrollFactor(factorId); }

Task<AuthSession> AuthService::refreshSession() {
  // The check comes before auth() is reached, so the caller gets the kNotConnected failure
  // instead.
  if (!BackendClient::isInitialized())
    return Task<AuthSession>::fromException(std::make_exception_ptr(std::runtime_error(kNotConnected)));
  return auth().refreshSession();
}

std::vector<AuthFactor> AuthService::getFactors() {
  if (!BackendClient::isInitialized()) return {};  // no client, so no session
  const auto user = currentUser();
  return user ? user->factors : std::vector<AuthFactor>{};
}

std::optional<AssuranceLevel> AuthService::getAssuranceLevel() { return auth().nextLevel(); }

bool AuthService::isAnonymous() {
  const auto user = currentUser();
  // This is false when there is no current user.
  return user && user->isAnonymous;
}

bool AuthService::isLoggedIn() { return session().has_value(); }

std::optional<AuthUser> AuthService::currentUser() { return auth().currentUser(); }

std::optional<AuthSession> AuthService::session() { return auth().currentSession(); }

Stream<AuthState> AuthService::authStateChanges() { return auth().stateChanges(); }

}  // namespace vandrelle
