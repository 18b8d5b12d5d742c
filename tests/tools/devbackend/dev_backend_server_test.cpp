/*
 * Tests the local backend through its HTTP routes: API-key checks, what the data file keeps in
 * clear, single-use refresh tokens, local and global sign-out, the separation of users' data, the
 * armed-failure and request-log hooks, and email confirmation. Each test starts its own
 * TestDevBackend.
 */
#include "tools/devbackend/dev_backend_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/test_dev_backend.h"

namespace vandrelle::devbackend {
namespace {

using testkit::TestDevBackend;

// Reads a whole file as bytes; a file that cannot be opened reads as an empty string.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

nlohmann::json signUpSession(const TestDevBackend& server, const std::string& email) {
  return server.call("POST", "/auth/v1/signup", {{"email", email}, {"password", "correct horse"}, {"data", nlohmann::json::object()}});
}

TEST(DevBackendServer, RefusesAWrongOrMissingApiKey) {
  TestDevBackend server;
  // Built by hand, because send always adds the right anon key.
  HttpRequest request{.method = "POST", .url = server.url() + "/auth/v1/signup", .body = "{}"};
  for (const std::string key : {"", "wrong.anon.key"}) {
    request.headers = {{"apikey", key}};
    const auto response = HttpClient::send(request);
    EXPECT_EQ(401, response.status) << key;
    EXPECT_EQ("Invalid API key", nlohmann::json::parse(response.body)["message"]) << key;
  }
}

TEST(DevBackendServer, KeepsNoPasswordOrRefreshTokenInClear) {
  TestDevBackend server;
  const auto session = signUpSession(server, "clear@example.com");
  // Refreshing stores a second refresh token, which must not appear in clear either.
  const auto refreshed =
      server.call("POST", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", session["refresh_token"]}});
  // The data file and the -wal and -journal files beside it are searched together; any of them
  // that does not exist reads as empty.
  const auto stored = fileText(server.dataFile()) + fileText(server.dataFile().string() + "-wal") +
                      fileText(server.dataFile().string() + "-journal");
  EXPECT_EQ(std::string::npos, stored.find("correct horse"));
  EXPECT_EQ(std::string::npos, stored.find(session["refresh_token"].get<std::string>()));
  EXPECT_EQ(std::string::npos, stored.find(refreshed["refresh_token"].get<std::string>()));
  // Finding the email shows that the search does read the stored data, which gives the three
  // negative checks above their meaning.
  EXPECT_NE(std::string::npos, stored.find("clear@example.com"));
}

TEST(DevBackendServer, RefreshTokensWorkOnce) {
  TestDevBackend server;
  const auto session = signUpSession(server, "once@example.com");
  const nlohmann::json body = {{"refresh_token", session["refresh_token"]}};
  // The first refresh succeeds, since call throws otherwise, and it uses the token up.
  server.call("POST", "/auth/v1/token?grant_type=refresh_token", body);
  const auto again = server.send("POST", "/auth/v1/token?grant_type=refresh_token", body);
  EXPECT_EQ(400, again.status);
  EXPECT_EQ("refresh_token_not_found", nlohmann::json::parse(again.body)["code"]);
}

// Two devices of one user: a local sign-out ends the caller's session and its
// refresh token only; a global one ends them all.
TEST(DevBackendServer, ALocalSignOutEndsOnlyTheCallersSession) {
  TestDevBackend server;
  signUpSession(server, "two@example.com");
  const nlohmann::json credentials = {{"email", "two@example.com"}, {"password", "correct horse"}};
  // Two password sign-ins of one user stand for two devices, each with its own session and refresh
  // token.
  const auto a = server.call("POST", "/auth/v1/token?grant_type=password", credentials);
  const auto b = server.call("POST", "/auth/v1/token?grant_type=password", credentials);
  const auto refresh = [&](const nlohmann::json& session) {
    return server.send("POST", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", session["refresh_token"]}});
  };

  EXPECT_EQ(204, server.send("POST", "/auth/v1/logout?scope=local", nullptr, b["access_token"]).status);
  // Only that B's token no longer reaches the user is checked; the exact refusal status is not
  // fixed.
  EXPECT_NE(200, server.send("GET", "/auth/v1/user", nullptr, b["access_token"]).status);
  EXPECT_EQ(400, refresh(b).status) << "B's refresh token went with its session";
  EXPECT_EQ(200, server.send("GET", "/auth/v1/user", nullptr, a["access_token"]).status);
  // renewed holds A's new tokens and is used below, because this refresh spent A's old refresh
  // token.
  const auto renewed = refresh(a);
  ASSERT_EQ(200, renewed.status) << "A's session goes on";

  // A third session signs out globally, and this must end A's renewed session too, though c never
  // used A's tokens.
  const auto c = server.call("POST", "/auth/v1/token?grant_type=password", credentials);
  EXPECT_EQ(204, server.send("POST", "/auth/v1/logout?scope=global", nullptr, c["access_token"]).status);
  EXPECT_EQ(400, refresh(nlohmann::json::parse(renewed.body)).status) << "a global sign-out ends every session";
}

TEST(DevBackendServer, OneUsersRequestsNeverSeeAnothersData) {
  TestDevBackend server;
  const auto alice = signUpSession(server, "alice@example.com");
  const auto bob = signUpSession(server, "bob@example.com");
  const std::string aliceToken = alice["access_token"];
  const std::string bobToken = bob["access_token"];
  const auto bobFactor = server.call("POST", "/auth/v1/factors",
                                     {{"friendly_name", "Phone"}, {"factor_type", "totp"}, {"issuer", "Vandrelle"}},
                                     bobToken);

  const auto aliceUser = server.call("GET", "/auth/v1/user", nullptr, aliceToken);
  EXPECT_EQ(alice["user"]["id"], aliceUser["id"]);
  // Alice has no factors, and the answer must not show Bob's.
  EXPECT_FALSE(aliceUser.contains("factors"));
  const std::string factorPath = "/auth/v1/factors/" + bobFactor["id"].get<std::string>();
  // Bob's factor answers 404 to Alice for both a challenge and a delete, the same as a factor that
  // does not exist.
  EXPECT_EQ(404, server.send("POST", factorPath + "/challenge", nlohmann::json::object(), aliceToken).status);
  EXPECT_EQ(404, server.send("DELETE", factorPath, nullptr, aliceToken).status);
  // The same friendly name is free for another user.
  server.call("POST", "/auth/v1/factors", {{"friendly_name", "Phone"}, {"factor_type", "totp"}}, aliceToken);

  // Deleting Alice's account must leave Bob's factor in place and make Alice's token unusable.
  server.call("POST", "/functions/v1/delete-account", nlohmann::json::object(), aliceToken);
  EXPECT_EQ(1u, server.call("GET", "/auth/v1/user", nullptr, bobToken)["factors"].size());
  EXPECT_NE(200, server.send("GET", "/auth/v1/user", nullptr, aliceToken).status);
}

TEST(DevBackendServer, AnAnonKeyAloneIsNoUser) {
  TestDevBackend server;
  // With no bearer given, send puts the anon key in Authorization, and the server must not treat
  // that as a user.
  EXPECT_EQ(401, server.send("GET", "/auth/v1/user").status);
  EXPECT_EQ(401, server.send("POST", "/functions/v1/delete-account", nlohmann::json::object()).status);
}

TEST(DevBackendServer, ArmedFailuresAnswerTheNextRequestsOfTheirPath) {
  TestDevBackend server;
  server.call("POST", "/_dev/fail", {{"method", "POST"}, {"path", "/auth/v1/signup"}, {"status", 503}, {"count", 2}});
  EXPECT_EQ(503, server.send("POST", "/auth/v1/signup", nlohmann::json::object()).status);
  EXPECT_EQ(503, server.send("POST", "/auth/v1/signup", nlohmann::json::object()).status);
  // The third request gets through, and this bare sign-up body answers 200.
  EXPECT_EQ(200, server.send("POST", "/auth/v1/signup", nlohmann::json::object()).status);
  const auto log = server.call("GET", "/_dev/requests");
  // Requests answered by an armed failure are logged too; the count of three also shows that the
  // two _dev calls are not in the log.
  ASSERT_EQ(3u, log.size());
  EXPECT_EQ((nlohmann::json{{"method", "POST"}, {"path", "/auth/v1/signup"}, {"query", ""}, {"bytes", 2}}), log[0]);
  EXPECT_EQ(6, server.call("GET", "/_dev/bytes")["received"].get<int>()) << "three bodies of \"{}\"";
}

TEST(DevBackendServer, ConfirmationWaitsForTheMailedLink) {
  TestDevBackend server(3600, /*confirmEmail=*/true);
  const auto answer = signUpSession(server, "wait@example.com");
  EXPECT_FALSE(answer.contains("access_token"));
  const auto refused = server.send("POST", "/auth/v1/token?grant_type=password",
                                   {{"email", "wait@example.com"}, {"password", "correct horse"}});
  EXPECT_EQ("email_not_confirmed", nlohmann::json::parse(refused.body)["code"]);
  // The confirm hook marks the address confirmed, after which the same password sign-in must
  // succeed, because call throws on any status outside 200–299.
  server.call("POST", "/_dev/confirm", {{"email", "wait@example.com"}});
  server.call("POST", "/auth/v1/token?grant_type=password",
              {{"email", "wait@example.com"}, {"password", "correct horse"}});
}

}  // namespace
}  // namespace vandrelle::devbackend
