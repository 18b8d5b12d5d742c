/*
 * Implements the authentication client's operations: each public operation runs its HTTP request
 * through the requester inside inBackground, which holds a shared_ptr to the client until the job
 * ends. Parsed answers go to adoptSession, adoptUser or dropSession, which change session_ under
 * mutex_, start a save or removal in the session storage without waiting for it, and publish an
 * AuthState on the changes stream. Refreshes are serialized by refreshMutex_ and first check that
 * their refresh token is still the current one. refreshIfDue, driven by a Glib timeout, starts at
 * most one background refresh at a time through refreshRunning_. PKCE verifiers are saved when a
 * challenge is sent, then read back and removed when a code is exchanged.
 */
#include "platform/backend/auth_client.h"

#include <glibmm/main.h>

#include <chrono>

#include "platform/async/executor.h"
#include "platform/backend/auth_error.h"
#include "platform/backend/auth_json.h"
#include "platform/backend/jwt_claims.h"
#include "platform/backend/pkce.h"
#include "platform/http/http_client.h"

namespace vandrelle {
namespace {

// Seconds since the Unix epoch by the system clock, the unit compared with a session's expiresAt.
std::int64_t nowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Statuses after which the server no longer knows the session being ended.
bool sessionAlreadyGone(int status) { return status == 401 || status == 403 || status == 404; }

// A reset link's session records "recovery" among its sign-in methods.
bool signedInForRecovery(const AuthSession& session) {
  // A token whose claims lack amr yields an empty array, so the loop finds nothing; entries that
  // are not objects are skipped.
  const auto methods = decodeJwtClaims(session.accessToken).value("amr", nlohmann::json::array());
  for (const auto& method : methods)
    if (method.is_object() && method.value("method", "") == "recovery") return true;
  return false;
}

}  // namespace

// Uses new because make_shared cannot reach the private constructor; shared ownership is required
// since inBackground calls shared_from_this.
std::shared_ptr<AuthClient> AuthClient::create(BackendOptions options) {
  return std::shared_ptr<AuthClient>(new AuthClient(std::move(options)));
}

// options is passed by name, not moved, to the requester, so the storage can still read its url
// and preferences.
AuthClient::AuthClient(BackendOptions options)
    : requester_(options),
      storage_(options.url, options.preferences),
      changes_(StreamController<AuthState>::create()) {}

// The timer callback holds only a weak pointer, but disconnecting here also removes the Glib
// source itself.
AuthClient::~AuthClient() { refreshTimer_.disconnect(); }

// Work on the background executor that keeps the client alive until it ends.
template <class F>
auto AuthClient::inBackground(F work) {
  // Copying shared_from_this into the job keeps the client alive until work returns, even if every
  // other handle is dropped meanwhile.
  return runInBackground([self = shared_from_this(), work = std::move(work)]() mutable { return work(*self); });
}

void AuthClient::recoverSession() {
  auto stored = storage_.loadSession();
  {
    std::lock_guard lock(mutex_);
    session_ = stored;
  }
  // Sent even when nothing is stored, with nullopt, so listeners always receive an initialSession
  // event.
  changes_->add(AuthState{AuthChangeEvent::initialSession, stored});
}

std::optional<AuthSession> AuthClient::currentSession() const {
  std::lock_guard lock(mutex_);
  return session_;
}

std::optional<AuthUser> AuthClient::currentUser() const {
  std::lock_guard lock(mutex_);
  if (!session_) return std::nullopt;
  return session_->user;
}

std::optional<AssuranceLevel> AuthClient::currentLevel() const {
  const auto session = currentSession();
  if (!session) return std::nullopt;
  // A token with no readable aal claim counts as aal1.
  return tokenAssuranceLevel(*session).value_or(AssuranceLevel::aal1);
}

std::optional<AssuranceLevel> AuthClient::nextLevel() const {
  const auto session = currentSession();
  if (!session) return std::nullopt;
  // Any factor for which isVerified holds lifts the next level to aal2; otherwise it equals the
  // current level.
  for (const auto& factor : session->user.factors)
    if (factor.isVerified()) return AssuranceLevel::aal2;
  return tokenAssuranceLevel(*session).value_or(AssuranceLevel::aal1);
}

Stream<AuthState> AuthClient::stateChanges() { return changes_->stream(); }

std::optional<std::string> AuthClient::accessToken() const {
  std::lock_guard lock(mutex_);
  if (!session_) return std::nullopt;
  return session_->accessToken;
}

std::string AuthClient::requireAccessToken() const {
  const auto token = accessToken();
  // Token-bearing operations fail here with status 400 and code session_missing when signed out,
  // before any request is sent.
  if (!token) throw AuthError("Auth session missing!", 400, "session_missing");
  return *token;
}

// The lock covers only the assignment, so the storage call and the listeners never run under
// mutex_. The save is not awaited: then with an empty value handler still logs any save failure on
// the main loop.
void AuthClient::adoptSession(const AuthSession& session, AuthChangeEvent event) {
  {
    std::lock_guard lock(mutex_);
    session_ = session;
  }
  storage_.saveSession(session).then([] {});
  changes_->add(AuthState{event, session});
}

void AuthClient::adoptUser(const AuthUser& user) {
  std::optional<AuthSession> updated;
  {
    std::lock_guard lock(mutex_);
    // An answer for another user id, or one arriving after sign-out, is ignored, so a late
    // response cannot overwrite a different session.
    if (!session_ || session_->user.id != user.id) return;
    session_->user = user;
    updated = session_;
  }
  storage_.saveSession(*updated).then([] {});
  changes_->add(AuthState{AuthChangeEvent::userUpdated, updated});
}

void AuthClient::dropSession() {
  {
    std::lock_guard lock(mutex_);
    // Without a session nothing is removed and no signedOut is sent, so repeated calls emit a
    // single event.
    if (!session_) return;
    session_.reset();
  }
  storage_.removeSession().then([] {});
  changes_->add(AuthState{AuthChangeEvent::signedOut, std::nullopt});
}

std::string AuthClient::keepNewVerifier() {
  // Only the challenge leaves the client; the verifier stays in storage for
  // exchangeCodeForSession.
  const auto verifier = newPkceVerifier();
  storage_.saveVerifier(verifier).then([] {});
  return pkceChallenge(verifier);
}

Task<AuthSession> AuthClient::signInAnonymously() {
  return inBackground([](AuthClient& self) {
    // The signup carries no email or password, only an empty data object.
    const auto answer = self.requester_.auth("POST", "/auth/v1/signup", {{"data", nlohmann::json::object()}},
                                             std::nullopt);
    const auto session = authSessionFromJson(answer);
    self.adoptSession(session, AuthChangeEvent::signedIn);
    return session;
  });
}

Task<SignUpResult> AuthClient::signUp(const std::string& email, const std::string& password) {
  return inBackground([email, password](AuthClient& self) {
    // The challenge is made while the body is built, so each attempt stores a fresh verifier
    // before the request goes out.
    const nlohmann::json body = {{"email", email},
                                 {"password", password},
                                 {"data", nlohmann::json::object()},
                                 {"code_challenge", self.keepNewVerifier()},
                                 {"code_challenge_method", "s256"}};
    const auto answer = self.requester_.auth("POST", "/auth/v1/signup", body, std::nullopt);
    // An answer without access_token is read as a bare user: no session is adopted and the result
    // carries only the user.
    if (!answer.contains("access_token")) return SignUpResult{.user = authUserFromJson(answer)};
    const auto session = authSessionFromJson(answer);
    self.adoptSession(session, AuthChangeEvent::signedIn);
    return SignUpResult{.session = session, .user = session.user};
  });
}

Task<AuthSession> AuthClient::signInWithPassword(const std::string& email, const std::string& password) {
  return inBackground([email, password](AuthClient& self) {
    const auto answer = self.requester_.auth("POST", "/auth/v1/token?grant_type=password",
                                             {{"email", email}, {"password", password}}, std::nullopt);
    const auto session = authSessionFromJson(answer);
    self.adoptSession(session, AuthChangeEvent::signedIn);
    return session;
  });
}

Task<void> AuthClient::resetPasswordForEmail(const std::string& email) {
  return inBackground([email](AuthClient& self) {
    const nlohmann::json body = {
        {"email", email}, {"code_challenge", self.keepNewVerifier()}, {"code_challenge_method", "s256"}};
    // The answer is discarded; a refusal still fails the task through the thrown error.
    self.requester_.auth("POST", "/auth/v1/recover", body, std::nullopt);
  });
}

Task<AuthUser> AuthClient::updateUser(const std::optional<std::string>& email,
                                      const std::optional<std::string>& password) {
  return inBackground([email, password](AuthClient& self) {
    // Starting from an empty object leaves unset fields out rather than sending null; with neither
    // given, the PUT carries {}.
    nlohmann::json body = nlohmann::json::object();
    if (email) body["email"] = *email;
    if (password) body["password"] = *password;
    const auto user = authUserFromJson(self.requester_.auth("PUT", "/auth/v1/user", body, self.requireAccessToken()));
    self.adoptUser(user);
    return user;
  });
}

Task<void> AuthClient::signOut() {
  // The token is read before dropSession clears it; the local sign-out and its signedOut event
  // happen synchronously, before any request.
  const auto token = accessToken();
  dropSession();
  return inBackground([token](AuthClient& self) {
    // With no session there is nothing to end on the server, and the task succeeds.
    if (!token) return;
    try {
      self.requester_.auth("POST", "/auth/v1/logout?scope=local", nullptr, token);
    } catch (const AuthError& error) {
      // 401, 403 and 404 still count as success; other refusals, and HttpError, which is not
      // caught, fail the task.
      if (!sessionAlreadyGone(error.status())) throw;
    }
  });
}

AuthSession AuthClient::refreshNow(const std::string& refreshToken) {
  // Held across the whole request, so concurrent refreshes run one after another.
  std::lock_guard refreshing(refreshMutex_);
  // Another refresh may have rotated the token while this one waited.
  if (const auto current = currentSession(); !current || current->refreshToken != refreshToken) {
    // Example: two callers hold token A; the first rotates it to B, the second then sees B differ
    // from A and returns the B session without a request.
    if (current) return *current;
    throw AuthError("Auth session missing!", 400, "session_missing");
  }
  try {
    const auto answer = requester_.auth("POST", "/auth/v1/token?grant_type=refresh_token",
                                        {{"refresh_token", refreshToken}}, std::nullopt);
    const auto session = authSessionFromJson(answer);
    adoptSession(session, AuthChangeEvent::tokenRefreshed);
    return session;
  } catch (const AuthError& error) {
    // A 4xx refusal ends the session and sends signedOut; a 5xx refusal or an HttpError leaves it
    // for the next try.
    if (error.status() >= 400 && error.status() < 500) dropSession();
    throw;
  }
}

Task<AuthSession> AuthClient::refreshSession() {
  return inBackground([](AuthClient& self) {
    const auto session = self.currentSession();
    // Refreshes with whatever token is current when the job runs, not when it was started.
    if (!session) throw AuthError("Auth session missing!", 400, "session_missing");
    return self.refreshNow(session->refreshToken);
  });
}

Task<AuthSession> AuthClient::exchangeCodeForSession(const std::string& authCode) {
  return inBackground([authCode](AuthClient& self) {
    const auto verifier = self.storage_.loadVerifier();
    // Fails before any request when no verifier was kept.
    if (!verifier) throw AuthError("PKCE code verifier not found in storage.", 400, "pkce_verifier_missing");
    const auto answer = self.requester_.auth("POST", "/auth/v1/token?grant_type=pkce",
                                             {{"auth_code", authCode}, {"code_verifier", *verifier}}, std::nullopt);
    // Reached only after a successful exchange, so a refused code leaves the verifier for another
    // attempt.
    self.storage_.removeVerifier().then([] {});
    const auto session = authSessionFromJson(answer);
    // Reported as passwordRecovery when the token's amr lists recovery, else as signedIn.
    self.adoptSession(session, signedInForRecovery(session) ? AuthChangeEvent::passwordRecovery
                                                            : AuthChangeEvent::signedIn);
    return session;
  });
}

AuthUser AuthClient::fetchUserNow() {
  // Blocks on the calling thread; callers run it inside their own background job.
  const auto user = authUserFromJson(requester_.auth("GET", "/auth/v1/user", nullptr, requireAccessToken()));
  adoptUser(user);
  return user;
}

Task<AuthUser> AuthClient::fetchUser() {
  return inBackground([](AuthClient& self) { return self.fetchUserNow(); });
}

Task<TotpEnrollment> AuthClient::enrollTotp(const std::string& friendlyName, const std::string& issuer) {
  return inBackground([friendlyName, issuer](AuthClient& self) {
    const nlohmann::json body = {{"friendly_name", friendlyName}, {"factor_type", "totp"}, {"issuer", issuer}};
    const auto enrollment = totpEnrollmentFromJson(
        self.requester_.auth("POST", "/auth/v1/factors", body, self.requireAccessToken()));
    // The refetch brings the new factor into the session's user; if it throws, the task fails
    // although the factor was created.
    self.fetchUserNow();
    return enrollment;
  });
}

std::string AuthClient::challengeNow(const std::string& factorId) {
  // The factor id is percent-encoded because it becomes a path segment.
  const auto answer = requester_.auth("POST", "/auth/v1/factors/" + percentEncode(factorId) + "/challenge",
                                      nlohmann::json::object(), requireAccessToken());
  // at throws when the answer has no id, failing the task.
  return answer.at("id").get<std::string>();
}

AuthSession AuthClient::verifyNow(const std::string& factorId, const std::string& challengeId,
                                  const std::string& code) {
  const auto answer = requester_.auth("POST", "/auth/v1/factors/" + percentEncode(factorId) + "/verify",
                                      {{"challenge_id", challengeId}, {"code", code}}, requireAccessToken());
  const auto session = authSessionFromJson(answer);
  // Verification answers with a new session, adopted and reported as mfaChallengeVerified.
  adoptSession(session, AuthChangeEvent::mfaChallengeVerified);
  return session;
}

Task<std::string> AuthClient::challengeFactor(const std::string& factorId) {
  return inBackground([factorId](AuthClient& self) { return self.challengeNow(factorId); });
}

Task<AuthSession> AuthClient::verifyFactor(const std::string& factorId, const std::string& challengeId,
                                           const std::string& code) {
  return inBackground(
      [factorId, challengeId, code](AuthClient& self) { return self.verifyNow(factorId, challengeId, code); });
}

Task<AuthSession> AuthClient::challengeAndVerify(const std::string& factorId, const std::string& code) {
  return inBackground([factorId, code](AuthClient& self) {
    // Challenge and verification run back to back in one job; the challenge id never leaves it.
    return self.verifyNow(factorId, self.challengeNow(factorId), code);
  });
}

Task<std::string> AuthClient::unenrollFactor(const std::string& factorId) {
  return inBackground([factorId](AuthClient& self) {
    const auto answer = self.requester_.auth("DELETE", "/auth/v1/factors/" + percentEncode(factorId), nullptr,
                                             self.requireAccessToken());
    // The refetch drops the removed factor from the session's user.
    self.fetchUserNow();
    return answer.at("id").get<std::string>();
  });
}

void AuthClient::startAutoRefresh() {
  // A second start while the timer is connected is ignored.
  if (refreshTimer_.connected()) return;
  // The timer holds only a weak pointer, so it never keeps the client alive.
  std::weak_ptr<AuthClient> weak = weak_from_this();
  refreshTimer_ = Glib::signal_timeout().connect(
      [weak] {
        if (auto self = weak.lock()) self->refreshIfDue();
        // Returning true keeps the timeout repeating.
        return true;
      },
      static_cast<unsigned>(requester_.options().refreshTick.count()));
  // Checks at once, so a token already near expiry does not wait a full tick.
  refreshIfDue();
}

void AuthClient::stopAutoRefresh() { refreshTimer_.disconnect(); }

// Main loop: starts one background refresh when the token is close to expiry.
void AuthClient::refreshIfDue() {
  const auto session = currentSession();
  // Example: with a margin count of 60 and expiresAt 45 seconds away, 45 > 60 is false and a
  // refresh starts; at 90 seconds away it returns.
  if (!session || session->expiresAt - nowUnix() > requester_.options().refreshMargin.count()) return;
  // exchange returns the old flag, so only the caller that flips it from false starts a job.
  if (refreshRunning_.exchange(true)) return;
  inBackground([refreshToken = session->refreshToken](AuthClient& self) {
    try {
      self.refreshNow(refreshToken);
    } catch (const std::exception&) {
      // Refused: the session has ended and signedOut went out. No answer: the next tick tries again.
    }
    // Cleared after success or a caught std::exception, so the next tick may start another
    // refresh.
    self.refreshRunning_ = false;
  });
}

}  // namespace vandrelle
