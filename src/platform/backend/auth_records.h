#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vandrelle {

// What the client keeps of the backend's authentication answers.

struct AuthFactor {
  std::string id;
  std::optional<std::string> friendlyName;
  std::string factorType;  // "totp"
  std::string status;      // "verified" or "unverified"
  std::string createdAt;
  bool isVerified() const { return status == "verified"; }
  bool operator==(const AuthFactor&) const = default;
};

struct AuthUser {
  std::string id;
  std::optional<std::string> email;
  bool isAnonymous = false;
  std::vector<AuthFactor> factors;
  bool operator==(const AuthUser&) const = default;
};

struct AuthSession {
  std::string accessToken;
  std::string refreshToken;
  std::int64_t expiresAt = 0;  // Unix seconds
  AuthUser user;
  bool operator==(const AuthSession&) const = default;
};

// A sign-up gives a session when the address needs no confirmation, else
// only the new user.
struct SignUpResult {
  std::optional<AuthSession> session;
  std::optional<AuthUser> user;
};

// The enrolment answer of a TOTP factor.
struct TotpEnrollment {
  std::string id;
  std::string friendlyName;
  std::string qrCode;  // SVG
  std::string secret;  // base32
  std::string uri;     // otpauth://
};

enum class AssuranceLevel { aal1, aal2 };

enum class AuthChangeEvent {
  initialSession,
  signedIn,
  signedOut,
  tokenRefreshed,
  userUpdated,
  mfaChallengeVerified,
  passwordRecovery,
};

// One element of the authentication-state stream.
struct AuthState {
  AuthChangeEvent event;
  std::optional<AuthSession> session;
  bool operator==(const AuthState&) const = default;
};

}  // namespace vandrelle
