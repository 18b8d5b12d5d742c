/*
 * Holds the set of offline session ids and a refusal count under one mutex. refuses is asked about
 * each request, and the /_dev/offline routes set sessions and read the count.
 */
#include "tools/devbackend/offline_sessions.h"

#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/dev_context.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/jwt.h"

namespace vandrelle::devbackend {

void OfflineSessions::set(const std::string& sessionId, bool offline) {
  std::lock_guard lock(mutex_);
  if (offline)
    sessions_.insert(sessionId);
  else
    sessions_.erase(sessionId);
}

bool OfflineSessions::refuses(const httplib::Request& request, const std::string& jwtSecret) const {
  {
    std::lock_guard lock(mutex_);
    // While no session is offline, a request skips decoding its token altogether.
    if (sessions_.empty()) return false;
  }
  // The lock is released while the token is verified, so the set may change before the lock is
  // taken again below.
  const auto token = bearerToken(request);
  if (!token) return false;
  const auto claims = verifiedJwtClaims(*token, jwtSecret, nowUnix());
  // A token that does not verify is not refused here.
  if (!claims) return false;
  std::lock_guard lock(mutex_);
  // A token without session_id reads as empty text, which is refused only if an empty id was set
  // offline.
  if (!sessions_.contains(claims->value("session_id", ""))) return false;
  ++refused_;
  return true;
}

int OfflineSessions::refused() const {
  std::lock_guard lock(mutex_);
  return refused_;
}

void OfflineSessions::clear() {
  std::lock_guard lock(mutex_);
  sessions_.clear();
  refused_ = 0;
}

void addOfflineSessionsRoute(httplib::Server& server, OfflineSessions& sessions) {
  server.Post("/_dev/offline", guarded([&sessions](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request);
    const auto session = textMember(body, "session");
    if (!session || !body.contains("offline") || !body["offline"].is_boolean())
      throw ApiFailure(400, {{"message", "Going offline needs \"session\" and \"offline\""}});
    sessions.set(*session, body["offline"].get<bool>());
    answerJson(response, 200, nlohmann::json::object());
  }));
  server.Get("/_dev/offline", guarded([&sessions](const httplib::Request&, httplib::Response& response) {
    answerJson(response, 200, {{"refused", sessions.refused()}});
  }));
}

}  // namespace vandrelle::devbackend
