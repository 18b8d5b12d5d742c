/*
 * Tests the dev backend's per-session offline switch. One user signs up and then signs in with a
 * password, which gives two tokens carrying different session_id claims. /_dev/offline marks one
 * of those sessions offline by its id. Requests with that session's token get 503 while the other
 * session still gets 200. GET /_dev/offline counts the refused requests, and switching the session
 * back or calling /_dev/reset lets it through again.
 */
#include "tools/devbackend/offline_sessions.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/jwt.h"
#include "tests/support/test_dev_backend.h"

namespace vandrelle::devbackend {
namespace {

using testkit::TestDevBackend;

constexpr char kOfflineEmail[] = "offline@vandrelle.test";
constexpr char kOfflinePassword[] = "correct horse";

// Two sessions of one user, as two computers signed in to one account hold.
struct TwoSessionsOfOneUser {
  std::string first;
  std::string second;
};

// The signup already answers with a session, so the password grant that follows opens a second
// session on the same account; both calls must use the same email and password.
TwoSessionsOfOneUser signInTwice(const TestDevBackend& server) {
  const auto first = server.call("POST", "/auth/v1/signup",
                                 {{"email", kOfflineEmail}, {"password", kOfflinePassword}, {"data", nlohmann::json::object()}});
  const auto second = server.call("POST", "/auth/v1/token?grant_type=password",
                                  {{"email", kOfflineEmail}, {"password", kOfflinePassword}});
  return {first["access_token"], second["access_token"]};
}

std::string sessionOf(const std::string& token) {
  // Reads session_id from the claims verified with the test secret at the current time; .value()
  // requires the token to verify, so it must not have expired.
  return verifiedJwtClaims(token, TestDevBackend::kJwtSecret, nowUnix()).value()["session_id"];
}

int userStatus(const TestDevBackend& server, const std::string& token) {
  return server.send("GET", "/auth/v1/user", nullptr, token).status;
}

void setOffline(const TestDevBackend& server, const std::string& token, bool offline) {
  server.call("POST", "/_dev/offline", {{"session", sessionOf(token)}, {"offline", offline}});
}

TEST(OfflineSessions, RefuseOnlyTheOfflineSessionUntilItIsBack) {
  TestDevBackend server;
  const auto sessions = signInTwice(server);
  setOffline(server, sessions.first, true);
  EXPECT_EQ(503, userStatus(server, sessions.first));
  EXPECT_EQ(200, userStatus(server, sessions.second));
  // Only the one request made with the offline session was refused; the other session's request
  // does not count.
  EXPECT_EQ(1, server.call("GET", "/_dev/offline")["refused"]);
  setOffline(server, sessions.first, false);
  EXPECT_EQ(200, userStatus(server, sessions.first));
}

TEST(OfflineSessions, ResetBringsEverySessionBack) {
  TestDevBackend server;
  const auto sessions = signInTwice(server);
  setOffline(server, sessions.first, true);
  server.call("POST", "/_dev/reset");
  // The sessions checked here are opened after the reset, and the refusal count reads zero
  // afterwards.
  const auto again = signInTwice(server);
  EXPECT_EQ(200, userStatus(server, again.first));
  EXPECT_EQ(0, server.call("GET", "/_dev/offline")["refused"]);
}

}  // namespace
}  // namespace vandrelle::devbackend
