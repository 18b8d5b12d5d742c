/*
 * Keeps the auth session as JSON text and the PKCE verifier as plain text in the preference store.
 * Both keys are derived once, from the backend URL. Reads go straight through the port's get, and
 * writes and removals hand back the port's tasks.
 */
#include "platform/backend/session_storage.h"

#include "platform/backend/auth_json.h"
#include "platform/backend/nesting_bounded_json.h"

namespace vandrelle {

std::string sessionStorageKey(const std::string& backendUrl) {
  auto host = backendUrl;
  if (const auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
  host = host.substr(0, host.find_first_of("/:?#"));
  if (const auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  return "sb-" + host.substr(0, host.find('.')) + "-auth-token";
}

SessionStorage::SessionStorage(const std::string& backendUrl, PreferencePort preferences)
    : preferences_(std::move(preferences)),
      sessionKey_(sessionStorageKey(backendUrl)), verifierKey_(sessionKey_ + "-code-verifier") {}

std::optional<AuthSession> SessionStorage::loadSession() const {
  const auto stored = preferences_.get(sessionKey_);
  if (!stored) return std::nullopt;
  try {
    // Text that is not JSON or is too deep throws here, alongside any exception from
    // authSessionFromJson, and the catch below takes them all.
    return authSessionFromJson(parseNestingBoundedJson<nlohmann::json>(*stored));
  } catch (const std::exception&) {
    return std::nullopt;  // a damaged entry is no session; the next sign-in replaces it
  }
}

Task<void> SessionStorage::saveSession(const AuthSession& session) const {
  // dump() writes nlohmann's compact text, which loadSession parses back.
  return preferences_.set(sessionKey_, authSessionToJson(session).dump());
}

Task<void> SessionStorage::removeSession() const { return preferences_.remove(sessionKey_); }

std::optional<std::string> SessionStorage::loadVerifier() const { return preferences_.get(verifierKey_); }

Task<void> SessionStorage::saveVerifier(const std::string& verifier) const {
  return preferences_.set(verifierKey_, verifier);
}

Task<void> SessionStorage::removeVerifier() const { return preferences_.remove(verifierKey_); }

}  // namespace vandrelle
