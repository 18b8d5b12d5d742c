#pragma once

#include <httplib.h>

#include <mutex>
#include <set>
#include <string>

namespace vandrelle::devbackend {

// Sessions whose computers are taken off the network: every request that
// carries an access token of one of them is refused with 503 until it is
// brought back, so a test sees one device offline while another device of
// the same account goes on. Requests without such a token (a token refresh,
// another session's) pass.
//
// Threads: any; guarded by its mutex.
class OfflineSessions {
 public:
  void set(const std::string& sessionId, bool offline);
  // Whether `request` carries a valid access token, signed with
  // `jwtSecret`, of a session that is offline; counts the refusals.
  bool refuses(const httplib::Request& request, const std::string& jwtSecret) const;
  void clear();
  // The requests refused since the start or the last clear.
  int refused() const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> sessions_;  // guarded by mutex_
  mutable int refused_ = 0;         // guarded by mutex_
};

// POST /_dev/offline {"session": "<id>", "offline": true|false}; GET
// /_dev/offline answers {"refused": <requests refused so far>}.
void addOfflineSessionsRoute(httplib::Server& server, OfflineSessions& sessions);

}  // namespace vandrelle::devbackend
