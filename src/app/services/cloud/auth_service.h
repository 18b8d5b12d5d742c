#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/stream.h"
#include "platform/async/task.h"
#include "platform/backend/auth_client.h"
#include "platform/backend/auth_records.h"

namespace vandrelle {

// The one facade through which screens, sync and settings reach
// authentication. Every operation gives or raises what the backend client
// gives or raises, except where said. Needs initializeBackendClient first.
//
// Threads: main loop (the client reports its changes there).
class AuthService {
 public:
  AuthService() = delete;

  // The name authenticator apps list the account under.
  static constexpr char kTotpIssuer[] = "Vandrelle";
  // The failure of a call that needs the backend client before it is set up.
  static constexpr char kNotConnected[] = "The app is not connected to its backend";

  // Without a session, signs in anonymously. Never fails: without network or
  // backend the app runs without a session until the next start or sign-in.
  static Task<void> ensureInitialized();

  static Task<SignUpResult> signUp(const std::string& email, const std::string& password);
  static Task<AuthSession> signIn(const std::string& email, const std::string& password);
  static Task<void> resetPassword(const std::string& email);
  // Leaves no session, even when the server cannot be reached (its error still
  // reaches the caller); no anonymous session is made again before the next start.
  static Task<void> signOut();
  // Gives the anonymous user an address and a password (one user update; the
  // session and the user id stay). Fails with "User is not anonymous." before
  // any request when the user is not anonymous.
  static Task<void> upgradeToEmail(const std::string& email, const std::string& password);

  static Task<TotpEnrollment> enrollTotp(const std::string& friendlyName);
  // A challenge for the factor and the code checked against it in one step.
  static Task<AuthSession> verifyTotp(const std::string& code, const std::string& factorId);
  // The removed factor's id.
  static Task<std::string> unenrollTotp(const std::string& factorId);
  // The session refreshed by the backend client, so that its user carries
  // the server's current factor list; fails with kNotConnected before the
  // client is set up.
  static Task<AuthSession> refreshSession();
  // Every factor of the session's user, whatever its status; empty without
  // one, also before the backend client is set up.
  static std::vector<AuthFactor> getFactors();
  // None without a session; else the token's level, raised to aal2 when the
  // user has a verified factor.
  static std::optional<AssuranceLevel> getAssuranceLevel();

  static bool isAnonymous();
  static bool isLoggedIn();
  static std::optional<AuthUser> currentUser();
  static std::optional<AuthSession> session();
  static Stream<AuthState> authStateChanges();
  static AuthClient& auth();
};

}  // namespace vandrelle
