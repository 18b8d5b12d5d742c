#pragma once

#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/backend/auth_records.h"
#include "platform/backend/preference_port.h"

namespace vandrelle {

// The session and the PKCE verifier in the preference store, under
// "sb-<first label of the backend's host>-auth-token" and that key followed
// by "-code-verifier".
//
// Threads: any (the preference store guards itself).
class SessionStorage {
 public:
  SessionStorage(const std::string& backendUrl, PreferencePort preferences);

  const std::string& sessionKey() const { return sessionKey_; }
  const std::string& verifierKey() const { return verifierKey_; }

  // The stored session; nullopt when none is stored or it cannot be read.
  std::optional<AuthSession> loadSession() const;
  Task<void> saveSession(const AuthSession& session) const;
  Task<void> removeSession() const;

  std::optional<std::string> loadVerifier() const;
  Task<void> saveVerifier(const std::string& verifier) const;
  Task<void> removeVerifier() const;

 private:
  PreferencePort preferences_;
  std::string sessionKey_;
  std::string verifierKey_;
};

// "sb-" + the first label of the URL's host + "-auth-token".
std::string sessionStorageKey(const std::string& backendUrl);

}  // namespace vandrelle
