/*
 * Tests the auth client's automatic token refresh against a local test backend. Each test signs
 * in, starts auto refresh, and pumps the main loop until a recorded state change shows a refresh
 * or a sign-out. Every AuthState the client emits is kept in order, so a test can check both that
 * an event happened and what the last one carried.
 */
#include "platform/backend/auth_client.h"

#include <gtest/gtest.h>

#include "app/services/app_storage.h"
#include "app/services/cloud/backend_setup.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/test_dev_backend.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/totp.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

// Tokens live three seconds and are refreshed in their last two, looked at
// every 100 ms, so a refresh comes about a second after each sign-in.
class AuthRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is loaded before the client is created and asked to recover a session.
    pumpWait(AppStorage::init());
    auto options = backendOptionsFor(server_.url(), testkit::TestDevBackend::kAnonKey);
    options.refreshTick = std::chrono::milliseconds(100);
    options.refreshMargin = std::chrono::seconds(2);
    client_ = AuthClient::create(options);
    client_->recoverSession();
    // The subscription is a member, so listening lasts until the fixture is destroyed.
    listening_ = client_->stateChanges().listen([this](const AuthState& state) { events_.push_back(state); });
  }
  void TearDown() override {
    // Refresh is stopped before the store is reset.
    client_->stopAutoRefresh();
    AppStorage::resetForTesting();
  }

  bool sawEvent(AuthChangeEvent event) const {
    return std::ranges::any_of(events_, [&](const AuthState& s) { return s.event == event; });
  }

  testkit::TempDataHome home_;
  testkit::TestDevBackend server_{3};
  std::shared_ptr<AuthClient> client_;
  std::vector<AuthState> events_;
  Subscription listening_;
};

TEST_F(AuthRefreshTest, AnAal2SessionRefreshesItselfAndStaysAal2) {
  pumpWait(client_->signUp("refresh@example.com", "correct horse"));
  const auto enrollment = pumpWait(client_->enrollTotp("Phone", "Vandrelle"));
  // The code is derived from the enrollment's secret and the current time, as an authenticator app
  // would derive it.
  const auto code = devbackend::totpCode(devbackend::base32Decode(enrollment.secret), devbackend::nowUnix());
  const auto verified = pumpWait(client_->challengeAndVerify(enrollment.id, code));
  ASSERT_EQ(AssuranceLevel::aal2, client_->currentLevel());

  client_->startAutoRefresh();
  ASSERT_TRUE(pumpUntil([&] { return sawEvent(AuthChangeEvent::tokenRefreshed); }));
  // The new access token differs from the one the verification returned, and the level is still
  // aal2.
  EXPECT_NE(verified.accessToken, client_->currentSession()->accessToken);
  EXPECT_EQ(AssuranceLevel::aal2, client_->currentLevel());
  const auto& reported = events_.back();
  EXPECT_EQ(AuthChangeEvent::tokenRefreshed, reported.event);
  EXPECT_EQ(client_->currentSession(), reported.session);
}

TEST_F(AuthRefreshTest, ARefusedRefreshTokenSignsOut) {
  pumpWait(client_->signInAnonymously());
  // After the backend's reset call, the refresh token is refused and the client signs out.
  server_.call("POST", "/_dev/reset");
  client_->startAutoRefresh();
  ASSERT_TRUE(pumpUntil([&] { return sawEvent(AuthChangeEvent::signedOut); }));
  EXPECT_FALSE(client_->currentSession().has_value());
}

TEST_F(AuthRefreshTest, AServerFailureDuringARefreshKeepsTheSessionForTheNextTry) {
  pumpWait(client_->signInAnonymously());
  // Only the next POST to the token endpoint fails with 503. The session is kept, and a retry on a
  // later tick succeeds.
  server_.call("POST", "/_dev/fail",
               {{"method", "POST"}, {"path", "/auth/v1/token"}, {"status", 503}, {"count", 1}});
  client_->startAutoRefresh();
  ASSERT_TRUE(pumpUntil([&] { return sawEvent(AuthChangeEvent::tokenRefreshed); }));
  EXPECT_FALSE(sawEvent(AuthChangeEvent::signedOut));
  EXPECT_TRUE(client_->currentSession().has_value());
}

}  // namespace
}  // namespace vandrelle
