/*
 * Tests the dev backend's late-fault hook. A POST to /_dev/fail-later names a method, path, pass
 * count and status. Matching requests then succeed that many times, exactly one fails with the
 * status and an "Injected failure" message, and later requests succeed again. A /_dev/reset clears
 * a fault that is armed but not yet used.
 */
#include "tools/devbackend/late_fault_hook.h"

#include <gtest/gtest.h>

#include "tests/support/test_dev_backend.h"

namespace vandrelle::devbackend {
namespace {

using testkit::TestDevBackend;

int signUpStatus(const TestDevBackend& server) {
  return server.send("POST", "/auth/v1/signup", nlohmann::json::object()).status;
}

void failLater(const TestDevBackend& server, int passes) {
  server.call("POST", "/_dev/fail-later",
              {{"method", "POST"}, {"path", "/auth/v1/signup"}, {"passes", passes}, {"status", 503}});
}

TEST(LateFaults, LetTheirPassesThroughAndThenFailOneRequest) {
  TestDevBackend server;
  failLater(server, 2);
  EXPECT_EQ(200, signUpStatus(server));
  EXPECT_EQ(200, signUpStatus(server));
  const auto failed = server.send("POST", "/auth/v1/signup", nlohmann::json::object());
  EXPECT_EQ(503, failed.status);
  EXPECT_EQ("Injected failure", nlohmann::json::parse(failed.body)["message"]);
  EXPECT_EQ(200, signUpStatus(server));
}

TEST(LateFaults, ResetClearsThemWithTheOtherHooks) {
  TestDevBackend server;
  // With zero passes the very next signup would fail, so the 200 after the reset shows the reset
  // removed the hook.
  failLater(server, 0);
  server.call("POST", "/_dev/reset");
  EXPECT_EQ(200, signUpStatus(server));
}

}  // namespace
}  // namespace vandrelle::devbackend
