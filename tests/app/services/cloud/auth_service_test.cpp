/*
 * Tests the application's auth service end to end against a local test backend, going through the
 * preference store and the shared backend client set up as start-up sets them up. Each test loads
 * the store, points the client at the server, then drives sign-up, sign-in, TOTP factors, sign-out
 * and the providers, pumping the main loop to await each task. Failures are compared as their
 * message text. restart imitates a new process by waiting until the stored session has reached
 * disk before resetting both singletons. A second fixture covers the cases with no server or no
 * client.
 */
#include "app/services/cloud/auth_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/providers/auth_providers.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/backend_setup.h"
#include "platform/backend/auth_error.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/pkce.h"
#include "platform/files/application_support.h"
#include "platform/state/provider_container.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/test_dev_backend.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/totp.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;
using testkit::TestDevBackend;

constexpr char kPassword[] = "correct horse";

std::string preferencesFileText() {
  std::ifstream in(applicationSupportDirectory() / "preferences.json");
  // Reads the file's bytes as they are; a missing file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int requestsTo(const TestDevBackend& server, const std::string& path) {
  int count = 0;
  // Counts the recorded requests whose path equals `path`; each comparison adds 1 or 0.
  for (const auto& entry : server.call("GET", "/_dev/requests")) count += entry["path"] == path;
  return count;
}

std::string codeNow(const std::string& base32Secret) {
  return devbackend::totpCode(devbackend::base32Decode(base32Secret), devbackend::nowUnix());
}

std::string errorText(std::exception_ptr error) {
  // AuthError is caught first so that its message() is used; any other exception gives what().
  try {
    std::rethrow_exception(error);
  } catch (const AuthError& e) {
    return e.message();
  } catch (const std::exception& e) {
    return e.what();
  }
}

template <class T>
std::string failureOf(const Task<T>& task) {
  // Pumps until the task settles, then wait() rethrows any failure. A task that succeeds gives the
  // text "no failure", which tests compare against.
  pumpUntil([&] { return task.isReady(); });
  try {
    task.wait();
  } catch (...) {
    return errorText(std::current_exception());
  }
  return "no failure";
}

// A fresh data home and preference store, and the backend client pointed at
// `url` as start-up sets it up.
class AuthServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { start(server_.url()); }
  void TearDown() override {
    BackendClient::resetForTesting();
    AppStorage::resetForTesting();
  }

  void start(const std::string& url) {
    pumpWait(AppStorage::init());
    initializeBackendClient(url, TestDevBackend::kAnonKey);
  }
  // As if the process ended once the preference file held every change, and
  // started again.
  void restart() {
    const auto key = sessionStorageKey(server_.url());
    // A write can be read in memory before it reaches the file, so restarting earlier could lose
    // the session; this waits for the key to appear in the file text.
    ASSERT_TRUE(pumpUntil([&] { return preferencesFileText().find(key) != std::string::npos; }));
    // Both singletons are reset before start reloads the store and creates the client again.
    BackendClient::resetForTesting();
    AppStorage::resetForTesting();
    start(server_.url());
  }

  AuthSession registerUser(const std::string& email) {
    return *pumpWait(AuthService::signUp(email, kPassword)).session;
  }
  // A registered user with a verified factor, at aal2; gives the factor id.
  std::string userWithVerifiedFactor(const std::string& email) {
    registerUser(email);
    const auto enrollment = pumpWait(AuthService::enrollTotp("Phone"));
    // Verifying with a fresh code raises the session to aal2.
    pumpWait(AuthService::verifyTotp(codeNow(enrollment.secret), enrollment.id));
    return enrollment.id;
  }

  testkit::TempDataHome home_;
  TestDevBackend server_;
};

TEST_F(AuthServiceTest, EnsureInitializedSignsInAnonymouslyAndAnotherStartRecoversTheSameUser) {
  pumpWait(AuthService::ensureInitialized());
  ASSERT_TRUE(AuthService::isLoggedIn());
  EXPECT_TRUE(AuthService::isAnonymous());
  const auto userId = AuthService::currentUser()->id;
  // The session is stored under the key derived from the server URL.
  EXPECT_TRUE(AppStorage::getString(sessionStorageKey(server_.url())).has_value());

  restart();
  pumpWait(AuthService::ensureInitialized());
  EXPECT_EQ(userId, AuthService::currentUser()->id);
  // Only one sign-up request reached the server, so the second start recovered the stored session
  // instead of signing in anonymously again.
  EXPECT_EQ(1, requestsTo(server_, "/auth/v1/signup"));
}

TEST_F(AuthServiceTest, SessionKeyIsNamedAfterTheFirstLabelOfTheHost) {
  EXPECT_EQ("sb-127-auth-token", sessionStorageKey(server_.url()));
  // The key uses the first dot-separated label of the host: 127 for the test server and abcdefgh
  // for the other URL.
  EXPECT_EQ("sb-abcdefgh-auth-token", sessionStorageKey("https://abcdefgh.supabase.co"));
}

TEST_F(AuthServiceTest, SignOutWithTheServerUnreachableStillDropsTheSession) {
  auto offline = std::make_unique<TestDevBackend>();
  const auto url = offline->url();
  BackendClient::resetForTesting();
  initializeBackendClient(url, TestDevBackend::kAnonKey);
  pumpWait(AuthService::ensureInitialized());
  ASSERT_TRUE(AuthService::isLoggedIn());
  // Destroying the server closes its port, so the sign-out request cannot reach it.
  offline.reset();

  const auto signOut = AuthService::signOut();
  // The session is gone as soon as signOut returns, even though its task fails, and the stored
  // session key is removed as well.
  EXPECT_FALSE(AuthService::isLoggedIn());
  EXPECT_NE("no failure", failureOf(signOut));
  EXPECT_FALSE(AppStorage::getString(sessionStorageKey(url)).has_value());
  // Running the pending callbacks does not bring the session back.
  testkit::pumpPending();
  EXPECT_FALSE(AuthService::isLoggedIn());
}

TEST_F(AuthServiceTest, SignUpAndResetSendAChallengeWhoseVerifierTheStoreKeeps) {
  // This server asks for email confirmation, so sign-up returns a user but no session and puts a
  // code in the mailbox.
  TestDevBackend confirming(3600, /*confirmEmail=*/true);
  BackendClient::resetForTesting();
  initializeBackendClient(confirming.url(), TestDevBackend::kAnonKey);
  const auto verifierKey = sessionStorageKey(confirming.url()) + "-code-verifier";

  const auto signUp = pumpWait(AuthService::signUp("new@example.com", kPassword));
  EXPECT_FALSE(signUp.session.has_value());
  ASSERT_TRUE(signUp.user.has_value());
  const auto verifier = AppStorage::getString(verifierKey);
  ASSERT_TRUE(verifier.has_value());
  // The verifier kept for the code exchange has the PKCE length.
  EXPECT_EQ(kPkceVerifierLength, verifier->size());
  const auto signUpMail = confirming.call("GET", "/_dev/mailbox?email=new%40example.com").back();
  pumpWait(AuthService::auth().exchangeCodeForSession(signUpMail["code"]));
  EXPECT_EQ(signUp.user->id, AuthService::currentUser()->id);

  pumpWait(AuthService::resetPassword("new@example.com"));
  // A password reset stores a new verifier in place of the sign-up one.
  EXPECT_NE(verifier, AppStorage::getString(verifierKey));
  const auto resetMail = confirming.call("GET", "/_dev/mailbox?email=new%40example.com").back();
  EXPECT_EQ("recovery", resetMail["kind"]);
  std::optional<AuthChangeEvent> lastEvent;
  auto listening = AuthService::authStateChanges().listen([&](const AuthState& s) { lastEvent = s.event; });
  pumpWait(AuthService::auth().exchangeCodeForSession(resetMail["code"]));
  // Exchanging the recovery code reports passwordRecovery to listeners.
  EXPECT_TRUE(pumpUntil([&] { return lastEvent == AuthChangeEvent::passwordRecovery; }));
}

TEST_F(AuthServiceTest, UpgradingAnAnonymousUserKeepsItsId) {
  pumpWait(AuthService::ensureInitialized());
  const auto userId = AuthService::currentUser()->id;
  pumpWait(AuthService::upgradeToEmail("linked@example.com", kPassword));
  EXPECT_EQ(userId, AuthService::currentUser()->id);
  EXPECT_FALSE(AuthService::isAnonymous());
  // Signing in with the linked email gives back the same user id.
  EXPECT_EQ(userId, pumpWait(AuthService::signIn("linked@example.com", kPassword)).user.id);
}

TEST_F(AuthServiceTest, UpgradingARegisteredUserFailsBeforeAnyRequest) {
  registerUser("registered@example.com");
  // The request log is cleared, so the check below shows that the refusal sent nothing.
  server_.call("DELETE", "/_dev/requests");
  EXPECT_EQ("User is not anonymous.", failureOf(AuthService::upgradeToEmail("other@example.com", kPassword)));
  EXPECT_TRUE(server_.call("GET", "/_dev/requests").empty());
}

TEST_F(AuthServiceTest, WrongPasswordFailsWithTheServersMessage) {
  registerUser("user@example.com");
  EXPECT_EQ("Invalid login credentials", failureOf(AuthService::signIn("user@example.com", "wrong password")));
}

// The client names the API version, so it reads the limit's own code.
TEST_F(AuthServiceTest, RepeatedWrongPasswordsMeetTheServersRateLimitWithItsCode) {
  registerUser("guessed@example.com");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ("Invalid login credentials", failureOf(AuthService::signIn("guessed@example.com", "wrong password")));
  // The sixth attempt is refused even though the password is right.
  const auto limited = AuthService::signIn("guessed@example.com", kPassword);
  pumpUntil([&] { return limited.isReady(); });
  try {
    limited.wait();
    ADD_FAILURE() << "the sixth attempt went through";
  } catch (const AuthError& refused) {
    EXPECT_EQ(429, refused.status());
    EXPECT_EQ("over_request_rate_limit", refused.code());
    EXPECT_EQ("Too many attempts. Please wait a few minutes and try again.", refused.message());
  }
}

TEST_F(AuthServiceTest, TotpEnrolmentAndVerificationRaiseTheSessionToAal2) {
  registerUser("totp@example.com");
  EXPECT_EQ(AssuranceLevel::aal1, AuthService::getAssuranceLevel());
  const auto enrollment = pumpWait(AuthService::enrollTotp("Phone"));
  EXPECT_TRUE(enrollment.uri.starts_with("otpauth://totp/Vandrelle:totp@example.com?secret="));
  ASSERT_EQ(1u, AuthService::getFactors().size());
  EXPECT_FALSE(AuthService::getFactors()[0].isVerified());
  // An unverified factor does not raise the next level.
  EXPECT_EQ(AssuranceLevel::aal1, AuthService::getAssuranceLevel());

  // A wrong code is refused with the server's message, and the factor stays unverified until the
  // real code is given.
  EXPECT_EQ("Invalid TOTP code entered", failureOf(AuthService::verifyTotp("000000", enrollment.id)));
  pumpWait(AuthService::verifyTotp(codeNow(enrollment.secret), enrollment.id));
  EXPECT_EQ(AssuranceLevel::aal2, AuthService::auth().currentLevel());
  EXPECT_TRUE(AuthService::getFactors()[0].isVerified());
}

TEST_F(AuthServiceTest, UnenrolmentOfAVerifiedFactorNeedsAal2) {
  const auto factorId = userWithVerifiedFactor("rules@example.com");
  pumpWait(AuthService::signIn("rules@example.com", kPassword));
  // A password sign-in lands at aal1, while the verified factor makes aal2 the level to reach, so
  // enrolling or removing a factor is refused.
  EXPECT_EQ(AssuranceLevel::aal1, AuthService::auth().currentLevel());
  EXPECT_EQ(AssuranceLevel::aal2, AuthService::getAssuranceLevel());
  EXPECT_EQ("AAL2 required to enroll a new factor", failureOf(AuthService::enrollTotp("Tablet")));
  EXPECT_EQ("AAL2 required to unenroll verified factor", failureOf(AuthService::unenrollTotp(factorId)));

  // Fetching the user from the server confirms that the factor is still there.
  pumpWait(AuthService::auth().fetchUser());
  ASSERT_EQ(1u, AuthService::getFactors().size());
  EXPECT_EQ(factorId, AuthService::getFactors()[0].id);
}

TEST_F(AuthServiceTest, UnenrolmentAtAal2RemovesTheFactor) {
  const auto factorId = userWithVerifiedFactor("remove@example.com");
  // Unenrolling gives back the id of the removed factor.
  EXPECT_EQ(factorId, pumpWait(AuthService::unenrollTotp(factorId)));
  EXPECT_TRUE(AuthService::getFactors().empty());
}

TEST_F(AuthServiceTest, NoSessionMeansNoAssuranceLevelAndNoFactors) {
  // With no session there is no level, no factors and no anonymous user; an anonymous sign-in has
  // no factors either.
  EXPECT_FALSE(AuthService::getAssuranceLevel().has_value());
  EXPECT_TRUE(AuthService::getFactors().empty());
  EXPECT_FALSE(AuthService::isAnonymous());
  pumpWait(AuthService::ensureInitialized());
  EXPECT_TRUE(AuthService::getFactors().empty());
}

TEST_F(AuthServiceTest, DeleteAccountRemovesTheUserOnTheServer) {
  const auto session = registerUser("gone@example.com");
  // The delete-account function answers with a message; after sign-out the old credentials no
  // longer sign in.
  EXPECT_EQ("Account deleted", pumpWait(BackendClient::functions().invoke("delete-account"))["message"]);
  pumpWait(AuthService::signOut());
  EXPECT_EQ("Invalid login credentials", failureOf(AuthService::signIn("gone@example.com", kPassword)));
}

TEST_F(AuthServiceTest, ProvidersFollowTheAuthenticationState) {
  ProviderContainer container;
  // The watches keep both providers live while the state changes; pumpUntil gives their updates
  // time to arrive.
  auto watching = container.watch(isLoggedInProvider, [] {});
  auto watchingUser = container.watch(currentUserProvider, [] {});
  pumpWait(AuthService::ensureInitialized());
  EXPECT_TRUE(pumpUntil([&] { return container.read(isLoggedInProvider); }));
  // The automatic sign-in is anonymous, so the provider's user says so.
  EXPECT_TRUE(container.read(currentUserProvider)->isAnonymous);
  pumpWait(AuthService::signOut());
  EXPECT_TRUE(pumpUntil([&] { return !container.read(isLoggedInProvider); }));
  EXPECT_FALSE(container.read(currentUserProvider).has_value());
  watching.disconnect();
  watchingUser.disconnect();
}

class AuthServiceOfflineTest : public ::testing::Test {
 protected:
  void TearDown() override {
    BackendClient::resetForTesting();
    AppStorage::resetForTesting();
  }
  testkit::TempDataHome home_;
};

TEST_F(AuthServiceOfflineTest, EnsureInitializedWithTheServerDownReturnsWithoutSession) {
  const auto url = TestDevBackend().url();  // its port is closed once it is gone
  pumpWait(AppStorage::init());
  initializeBackendClient(url, TestDevBackend::kAnonKey);
  // With nothing listening at the URL, initialisation still completes, just without a session.
  EXPECT_NO_THROW(pumpWait(AuthService::ensureInitialized()));
  EXPECT_FALSE(AuthService::isLoggedIn());
}

// Without a backend set up there is no client, so the providers say nobody
// is signed in instead of throwing.
TEST_F(AuthServiceOfflineTest, WithoutAClientTheProvidersSayNobodyIsSignedIn) {
  ProviderContainer container;
  EXPECT_FALSE(container.read(isLoggedInProvider));
  EXPECT_FALSE(container.read(currentUserProvider).has_value());
  EXPECT_TRUE(AuthService::getFactors().empty());
}

}  // namespace
}  // namespace vandrelle
