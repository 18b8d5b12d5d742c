/*
 * Tests the local backend's limits on failed guesses, for password sign-ins of one address and for
 * TOTP factor verifications, timed on an attempt clock that the test moves through a dev hook. It
 * also checks that authentication answers name the API version, and that a request naming none
 * gets the older error body.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/test_dev_backend.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/totp.h"

namespace vandrelle::devbackend {
namespace {

using testkit::TestDevBackend;

constexpr char kGuessedAccountPassword[] = "correct horse";
constexpr char kAttemptLimitMessage[] = "Too many attempts. Please wait a few minutes and try again.";

nlohmann::json bodyOf(const HttpResponse& response) { return nlohmann::json::parse(response.body); }

void advanceAttemptClock(const TestDevBackend& server, int seconds) {
  server.call("POST", "/_dev/attempt-clock", {{"advance_seconds", seconds}});
}

void expectLimited(const HttpResponse& response, const std::string& label) {
  EXPECT_EQ(429, response.status) << label;
  EXPECT_EQ("over_request_rate_limit", bodyOf(response)["code"]) << label;
  EXPECT_EQ(kAttemptLimitMessage, bodyOf(response)["message"]) << label;
}

// One kind of guess: a wrong one, a right one, and the status a wrong one
// answers while the limit is not reached.
struct Guesses {
  std::function<HttpResponse()> wrong;
  std::function<HttpResponse()> right;
  // 400 for a wrong password and 422 for a wrong code, as the tests below pass them.
  int wrongStatus;
};

// Five wrong guesses within the window close it to every guess, the right
// one too, until five minutes have passed since the first of them.
void expectLimitedForFiveMinutes(const TestDevBackend& server, const Guesses& guesses) {
  advanceAttemptClock(server, 0);  // stopped: the test's own time does not count
  // The clock moves 60 s after the first failure only, so failures two to five fall at 60 s while
  // the window is still counted from the first one at 0 s.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(guesses.wrongStatus, guesses.wrong().status) << "wrong guess " << i;
    if (i == 0) advanceAttemptClock(server, 60);
  }
  expectLimited(guesses.wrong(), "a sixth wrong guess");
  // Even the right guess gets 429 while limited, so a limited answer tells nothing about whether a
  // guess was correct.
  expectLimited(guesses.right(), "the right guess while limited");
  advanceAttemptClock(server, 239);  // 299 s after the first failure
  expectLimited(guesses.right(), "one second before the window ends");
  // This makes 300 s after the first failure: the first moment the right guess is let in again.
  advanceAttemptClock(server, 1);
  EXPECT_EQ(200, guesses.right().status) << "once the window has passed";
}

HttpResponse passwordSignIn(const TestDevBackend& server, const std::string& email, const std::string& password) {
  return server.send("POST", "/auth/v1/token?grant_type=password", {{"email", email}, {"password", password}});
}

std::string signUp(const TestDevBackend& server, const std::string& email) {
  return server.call("POST", "/auth/v1/signup", {{"email", email}, {"password", kGuessedAccountPassword}})["access_token"];
}

TEST(DevBackendAttemptLimits, FailedPasswordSignInsOfOneAddressAreLimited) {
  TestDevBackend server;
  signUp(server, "guessed@example.com");
  signUp(server, "other@example.com");
  expectLimitedForFiveMinutes(
      server, {.wrong = [&] { return passwordSignIn(server, "guessed@example.com", "wrong guess"); },
               .right = [&] { return passwordSignIn(server, "guessed@example.com", kGuessedAccountPassword); },
               .wrongStatus = 400});
}

TEST(DevBackendAttemptLimits, TheLimitHoldsOneAddressAndLetsARightPasswordInBeforeIt) {
  TestDevBackend server;
  signUp(server, "guessed@example.com");
  signUp(server, "other@example.com");
  // Four failures stay under the limit, and the right password still signs in; the failures are
  // not cleared by that success, because one more failure below is enough to close the address.
  for (int i = 0; i < 4; ++i) passwordSignIn(server, "guessed@example.com", "wrong guess");
  EXPECT_EQ(200, passwordSignIn(server, "guessed@example.com", kGuessedAccountPassword).status);
  passwordSignIn(server, "guessed@example.com", "wrong guess");
  expectLimited(passwordSignIn(server, "guessed@example.com", kGuessedAccountPassword), "the fifth failure closes it");
  // Another address keeps its own count, so it still signs in.
  EXPECT_EQ(200, passwordSignIn(server, "other@example.com", kGuessedAccountPassword).status);
}

// An enrolled factor of a new user with a fresh challenge: its id, its raw
// secret and the access token.
struct FactorUnderTest {
  std::string id;
  std::string secret;
  std::string token;
};

// Signs up a fixed address, so it can be called only once per server.
FactorUnderTest enrolledFactor(const TestDevBackend& server) {
  const auto token = signUp(server, "factor@example.com");
  const auto factor =
      server.call("POST", "/auth/v1/factors", {{"friendly_name", "Phone"}, {"factor_type", "totp"}}, token);
  // The secret arrives base32-encoded; the raw bytes are kept so codes can be computed here.
  return {factor["id"], base32Decode(factor["totp"]["secret"].get<std::string>()), token};
}

HttpResponse verify(const TestDevBackend& server, const FactorUnderTest& factor, const std::string& code) {
  const auto path = "/auth/v1/factors/" + factor.id;
  // Each guess gets a fresh challenge first, so every verify call is a single attempt on its own
  // challenge.
  const auto challenge = server.call("POST", path + "/challenge", nlohmann::json::object(), factor.token);
  return server.send("POST", path + "/verify", {{"challenge_id", challenge["id"]}, {"code", code}}, factor.token);
}

std::string wrongCodeFor(const std::string& secret) {
  // Counts up from 100000 to the first code that is accepted neither now nor 5 s later. For
  // example, if 100000 is accepted now, 100001 is tried next. The code stays wrong even if the
  // check runs just after a time-step boundary.
  for (int n = 0;; ++n) {
    const auto code = std::to_string(100000 + n);
    if (!totpCodeAccepted(secret, code, nowUnix()) && !totpCodeAccepted(secret, code, nowUnix() + 5)) return code;
  }
}

TEST(DevBackendAttemptLimits, FailedFactorVerificationsAreLimited) {
  TestDevBackend server;
  const auto factor = enrolledFactor(server);
  // The right code is computed at the moment of each call, so it matches the current time step.
  expectLimitedForFiveMinutes(server, {.wrong = [&] { return verify(server, factor, wrongCodeFor(factor.secret)); },
                                       .right = [&] { return verify(server, factor, totpCode(factor.secret, nowUnix())); },
                                       .wrongStatus = 422});
}

TEST(DevBackendApiVersion, EveryAuthAnswerNamesTheVersion) {
  TestDevBackend server;
  signUp(server, "version@example.com");
  // A success, a bad password, a request without a user token, and one with an extra wrong apikey
  // header, each of which must carry the version header.
  const HttpResponse answers[] = {
      passwordSignIn(server, "version@example.com", kGuessedAccountPassword),
      passwordSignIn(server, "version@example.com", "wrong guess"),
      server.send("GET", "/auth/v1/user"),
      server.send("POST", "/auth/v1/signup", nlohmann::json::object(), "", {{"apikey", "wrong.anon.key"}}),
  };
  for (const auto& answer : answers) {
    const auto header = answer.headers.find("x-supabase-api-version");
    // ASSERT stops the loop when the header is missing, before header->second would be read
    // through the end iterator.
    ASSERT_NE(answer.headers.end(), header) << answer.status << " " << answer.body;
    EXPECT_EQ("2024-01-01", header->second) << answer.status;
  }
}

TEST(DevBackendApiVersion, ARequestNamingNoVersionGetsTheOlderErrorBody) {
  TestDevBackend server;
  signUp(server, "taken@example.com");
  // Built by hand, because send would add the version header to any /auth/ path.
  HttpRequest request{.method = "POST",
                      .url = server.url() + "/auth/v1/token?grant_type=password",
                      .headers = {{"apikey", TestDevBackend::kAnonKey}, {"Content-Type", "application/json"}},
                      .body = nlohmann::json{{"email", "taken@example.com"}, {"password", "wrong guess"}}.dump()};
  const auto older = HttpClient::send(request);
  EXPECT_EQ(400, older.status);
  // Without the version header, code holds the numeric status, error_code holds the name and the
  // text is under msg; the response header still names the version.
  EXPECT_EQ((nlohmann::json{{"code", 400}, {"error_code", "invalid_credentials"}, {"msg", "Invalid login credentials"}}),
            bodyOf(older));
  EXPECT_EQ("2024-01-01", older.headers.at("x-supabase-api-version"));

  // With the header added, the same failure gets the newer shape: the name under code and the text
  // under message.
  request.headers.emplace_back("X-Supabase-Api-Version", "2024-01-01");
  EXPECT_EQ((nlohmann::json{{"code", "invalid_credentials"}, {"message", "Invalid login credentials"}}),
            bodyOf(HttpClient::send(request)));
}

}  // namespace
}  // namespace vandrelle::devbackend
