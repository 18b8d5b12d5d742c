#pragma once

#include <sigc++/connection.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/async/stream.h"
#include "platform/async/stream_controller.h"
#include "platform/async/task.h"
#include "platform/backend/auth_records.h"
#include "platform/backend/backend_options.h"
#include "platform/backend/backend_requester.h"
#include "platform/backend/session_storage.h"

namespace vandrelle {

// The authentication half of the backend client: anonymous, password and
// PKCE sign-ins, the session kept in the preference store and recovered at
// start, its automatic refresh before expiry, the TOTP second factor, and the
// stream of authentication-state changes.
//
// Requests fail with AuthError (the server refused; its message inside) or
// HttpError (no answer). A refresh that the server refuses ends the session;
// one that gets no answer keeps it for the next try. Sign-out drops the local
// session before it asks the server, so it ends even offline.
//
// Threads: operations may start on any thread and run their requests on the
// background executor; the session is guarded by mutex_; state changes reach
// listeners on the main loop. `startAutoRefresh` and `stopAutoRefresh` on the
// main loop only.
class AuthClient : public std::enable_shared_from_this<AuthClient> {
 public:
  static std::shared_ptr<AuthClient> create(BackendOptions options);
  ~AuthClient();
  AuthClient(const AuthClient&) = delete;
  AuthClient& operator=(const AuthClient&) = delete;

  // Takes the stored session, when there is one, and reports it as the
  // initial session (also when there is none). Synchronous: the store is in
  // memory.
  void recoverSession();

  std::optional<AuthSession> currentSession() const;
  std::optional<AuthUser> currentUser() const;
  // The "aal" of the session's access token; nullopt without a session.
  std::optional<AssuranceLevel> currentLevel() const;
  // aal2 when the user has a verified factor, else the current level.
  std::optional<AssuranceLevel> nextLevel() const;
  Stream<AuthState> stateChanges();

  Task<AuthSession> signInAnonymously();
  // Sends a PKCE challenge and keeps its verifier for the confirmation link.
  Task<SignUpResult> signUp(const std::string& email, const std::string& password);
  Task<AuthSession> signInWithPassword(const std::string& email, const std::string& password);
  // Sends a PKCE challenge and keeps its verifier for the reset link.
  Task<void> resetPasswordForEmail(const std::string& email);
  // Either or both; the session's user is replaced by the answer.
  Task<AuthUser> updateUser(const std::optional<std::string>& email, const std::optional<std::string>& password);
  // Drops the local session at once, then ends this session only on the
  // server (scope=local): the user's other devices stay signed in.
  Task<void> signOut();
  Task<AuthSession> refreshSession();
  // Completes a confirmation or reset link with the kept verifier.
  Task<AuthSession> exchangeCodeForSession(const std::string& authCode);
  // The user as the server sees it now; the session's user follows.
  Task<AuthUser> fetchUser();

  Task<TotpEnrollment> enrollTotp(const std::string& friendlyName, const std::string& issuer);
  Task<std::string> challengeFactor(const std::string& factorId);
  Task<AuthSession> verifyFactor(const std::string& factorId, const std::string& challengeId,
                                 const std::string& code);
  Task<AuthSession> challengeAndVerify(const std::string& factorId, const std::string& code);
  Task<std::string> unenrollFactor(const std::string& factorId);

  // Looks at the session every refresh tick and refreshes a token that
  // expires within the margin.
  void startAutoRefresh();
  void stopAutoRefresh();

  const BackendRequester& requester() const { return requester_; }
  const SessionStorage& storage() const { return storage_; }

 private:
  explicit AuthClient(BackendOptions options);

  template <class F>
  auto inBackground(F work);
  std::optional<std::string> accessToken() const;
  std::string requireAccessToken() const;
  void adoptSession(const AuthSession& session, AuthChangeEvent event);
  void adoptUser(const AuthUser& user);
  void dropSession();
  AuthSession refreshNow(const std::string& refreshToken);
  std::string keepNewVerifier();
  // The blocking cores of the operations that others build on.
  AuthUser fetchUserNow();
  std::string challengeNow(const std::string& factorId);
  AuthSession verifyNow(const std::string& factorId, const std::string& challengeId, const std::string& code);
  void refreshIfDue();

  BackendRequester requester_;
  SessionStorage storage_;
  std::shared_ptr<StreamController<AuthState>> changes_;
  mutable std::mutex mutex_;
  std::optional<AuthSession> session_;  // guarded by mutex_
  std::mutex refreshMutex_;             // one refresh at a time: tokens are single use
  std::atomic<bool> refreshRunning_{false};
  sigc::connection refreshTimer_;       // main loop
};

}  // namespace vandrelle
