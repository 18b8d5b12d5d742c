/*
 * Tests RestClient in two settings. Against a LocalHttpServer that replays canned answers and
 * records requests, it checks the wire form of reads and upserts, filter encoding, and how bad
 * answers and error bodies become a RestError. Against the local dev backend, it checks real error
 * codes, encoded lookups, a 40 MB round trip and an answer cut short. Both fixtures sign in
 * anonymously through an AuthClient whose session lives only in memory, and each task is driven to
 * its result with pumpWait.
 */
#include "platform/backend/rest_client.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/backend/rest_error.h"
#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/test_dev_backend.h"

namespace vandrelle {
namespace {

using testkit::CannedResponse;
using testkit::LocalHttpServer;
using testkit::pumpWait;
using testkit::RecordedRequest;
using testkit::TestDevBackend;

constexpr char kUpsertPreference[] = "resolution=merge-duplicates,return=minimal";

// Gives an already-resolved void task, which the memory-only preference port returns for each
// write.
Task<void> settled() {
  Task<void>::Promise promise;
  promise.setValue();
  return promise.task();
}

// A client whose session lives only in memory.
std::shared_ptr<AuthClient> authClientFor(const std::string& url) {
  // get always finds nothing, so no earlier session is restored. set and remove finish at once
  // without storing anything.
  PreferencePort memoryless{.get = [](const std::string&) { return std::optional<std::string>(); },
                            .set = [](const std::string&, const std::string&) { return settled(); },
                            .remove = [](const std::string&) { return settled(); }};
  return AuthClient::create(BackendOptions{.url = url, .anonKey = TestDevBackend::kAnonKey, .preferences = memoryless});
}

template <class T>
RestError restErrorOf(const Task<T>& task) {
  try {
    pumpWait(task);
  } catch (const RestError& error) {
    return error;
  }
  ADD_FAILURE() << "The task did not fail with a RestError";
  return RestError(0, "", "");
}

std::string headerOf(const RecordedRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  // "(none)" makes a missing header show plainly in a failed comparison.
  return found == request.headers.end() ? "(none)" : found->second;
}

// A signed-in client against a canned server that records what it is sent.
class RestClientAgainstCannedAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    // A real anonymous sign-up supplies a genuine session and access token. The canned server
    // replays it for the sign-up call, so the client signs in with that token.
    TestDevBackend real;
    const auto session = real.call("POST", "/auth/v1/signup", {{"data", nlohmann::json::object()}});
    userId_ = session["user"]["id"];
    accessToken_ = session["access_token"];
    canned_.answer("POST", "/auth/v1/signup", {.status = 200, .body = session.dump()});
    // Every /rest/v1/ request is recorded. Reads get whatever answers_ holds at that moment, and
    // writes get 201 with no body. The handler keeps its own shared_ptr and takes the mutex,
    // because it runs on the server's thread while tests change the answer.
    canned_.handle("/rest/v1/", [answers = answers_](const RecordedRequest& request) {
      std::lock_guard lock(answers->mutex);
      return request.method == "GET" ? answers->read : CannedResponse{.status = 201, .body = ""};
    });
    pumpWait(auth_->signInAnonymously());
  }

  // What the next reads get; writes get 201 and no body.
  void answerReads(CannedResponse response) {
    std::lock_guard lock(answers_->mutex);
    answers_->read = std::move(response);
  }

  // Assumes at least one request has already reached the server.
  RecordedRequest lastRequest() const { return canned_.requests().back(); }

  struct Answers {
    std::mutex mutex;
    CannedResponse read{.status = 200, .body = "[]"};  // guarded by mutex
  };

  // Members are built in declaration order: canned_ must exist before auth_ asks for its URL, and
  // auth_ before rest_ is built on it.
  std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
  LocalHttpServer canned_;
  std::shared_ptr<AuthClient> auth_ = authClientFor(canned_.baseUrl());
  RestClient rest_{auth_};
  std::string userId_;
  std::string accessToken_;
};

TEST_F(RestClientAgainstCannedAnswers, ReadsAndUpsertsAreSentInTheWireForm) {
  const struct {
    const char* label;
    TableQuery query;
    std::string target;
  } reads[] = {
      {"probe", TableQuery("accounts").select({"id"}).limit(1), "/rest/v1/accounts?select=id&limit=1"},
      {"sync-row probe", TableQuery("user_sync_state").select({"user_id"}).limit(1),
       "/rest/v1/user_sync_state?select=user_id&limit=1"},
      {"sync-row read",
       TableQuery("user_sync_state").select({"payload", "payload_hash", "updated_at"}).eq("user_id", userId_).limit(1),
       "/rest/v1/user_sync_state?select=payload,payload_hash,updated_at&user_id=eq." + userId_ + "&limit=1"},
      {"page read", TableQuery("transactions").select({"*"}).eq("user_id", userId_).order("id").offset(500).limit(500),
       "/rest/v1/transactions?select=*&user_id=eq." + userId_ + "&order=id.asc&offset=500&limit=500"},
  };
  for (const auto& c : reads) {
    // The default read answer is an empty array, which select hands back as is.
    EXPECT_EQ(nlohmann::json::array(), pumpWait(rest_.select(c.query))) << c.label;
    const auto sent = lastRequest();
    EXPECT_EQ("GET", sent.method) << c.label;
    EXPECT_EQ(c.target, sent.target) << c.label;
    EXPECT_EQ(TestDevBackend::kAnonKey, headerOf(sent, "apikey")) << c.label;
    // Each read carries the anon key as apikey and the signed-in access token as a bearer token.
    EXPECT_EQ("Bearer " + accessToken_, headerOf(sent, "Authorization")) << c.label;
  }

  const nlohmann::json syncRow = {{"user_id", userId_}, {"payload", "{}"}, {"payload_hash", "811c9dc5"},
                                  {"updated_at", "2026-12-16T10:00:00.000"}};
  const auto pageRows = nlohmann::json::array({{{"user_id", userId_}, {"id", "t-1"}, {"amount", 1.5}},
                                               {{"user_id", userId_}, {"id", "t-2"}, {"amount", -2.0}}});
  const struct {
    const char* label;
    std::string table;
    nlohmann::json rows;
    std::vector<std::string> conflict;
    std::string target;
  } writes[] = {
      {"sync row", "user_sync_state", syncRow, {"user_id"}, "/rest/v1/user_sync_state?on_conflict=user_id"},
      {"many rows", "transactions", pageRows, {"user_id", "id"}, "/rest/v1/transactions?on_conflict=user_id,id"},
  };
  for (const auto& c : writes) {
    pumpWait(rest_.upsert(c.table, c.rows, c.conflict));
    const auto sent = lastRequest();
    EXPECT_EQ("POST", sent.method) << c.label;
    EXPECT_EQ(c.target, sent.target) << c.label;
    EXPECT_EQ(kUpsertPreference, headerOf(sent, "Prefer")) << c.label;
    EXPECT_EQ("application/json", headerOf(sent, "Content-Type")) << c.label;
    EXPECT_EQ("Bearer " + accessToken_, headerOf(sent, "Authorization")) << c.label;
    // The body must be the rows as given: a single object stays an object, and several rows stay
    // an array.
    EXPECT_EQ(c.rows, nlohmann::json::parse(sent.body)) << c.label;
  }
}

TEST_F(RestClientAgainstCannedAnswers, FilterValuesArePercentEncoded) {
  answerReads({.status = 200, .body = "[]"});
  // Each reserved character, and each non-ASCII byte, is percent-encoded, with space as %20. The
  // column name and the eq. operator are left as they are.
  pumpWait(rest_.select(TableQuery("accounts").select({"*"}).eq("name", "a&b=c,d+e \xC3\xA9/?#%")));
  EXPECT_EQ("/rest/v1/accounts?select=*&name=eq.a%26b%3Dc%2Cd%2Be%20%C3%A9%2F%3F%23%25", lastRequest().target);
}

TEST_F(RestClientAgainstCannedAnswers, AnswersThatAreNotWhatWasAskedAreClearErrors) {
  const struct {
    const char* label;
    CannedResponse answer;
    int status;
    const char* says;
  } cases[] = {
      {"garbage", {.status = 200, .body = "\x01garbage{"}, 200, "not JSON"},
      {"HTML 502", {.status = 502, .body = "<html>\n<body>Bad gateway</body></html>", .contentType = "text/html"},
       502, "status 502: <html>"},
      {"empty 200", {.status = 200, .body = ""}, 200, "empty"},
      {"truncated", {.status = 200, .body = R"([{"id":"a","name":"Ban)"}, 200, "not JSON"},
      {"deep nesting", {.status = 200, .body = std::string(100000, '[') + std::string(100000, ']')}, 200,
       "nested deeper than 64"},
      {"object for array", {.status = 200, .body = R"({"id":"a"})"}, 200, "a JSON object, not an array"},
      {"non-object element", {.status = 200, .body = R"([{"id":"a"},7])"}, 200, "an array holding a number"},
      {"two rows for limit 1", {.status = 200, .body = R"([{"id":"a"},{"id":"b"}])"}, 200,
       "2 rows where at most 1"},
  };
  for (const auto& c : cases) {
    answerReads(c.answer);
    const auto error = restErrorOf(rest_.select(TableQuery("accounts").select({"id"}).limit(1)));
    EXPECT_EQ(c.status, error.status()) << c.label;
    // None of these bodies is a server error body, so no code is given.
    EXPECT_EQ("", error.code()) << c.label;
    EXPECT_NE(std::string::npos, error.message().find(c.says)) << c.label << ": " << error.message();
  }
}

TEST_F(RestClientAgainstCannedAnswers, ErrorBodiesGiveTheirCodeAndOneLineOfTheirMessage) {
  std::string longMessage;
  for (int i = 0; i < 300; ++i) longMessage += "\xC3\xA9";  // two bytes each
  const struct {
    const char* label;
    std::string message;
    std::string shown;
  } cases[] = {
      {"several lines", "first line\nsecond line\r\nthird", "first line"},
      {"control characters", "tab\there\x01", "tab here "},
      {"too long", longMessage, longMessage.substr(0, 400)},
  };
  for (const auto& c : cases) {
    answerReads({.status = 403, .body = nlohmann::json{{"code", "42501"}, {"message", c.message}}.dump()});
    const auto error = restErrorOf(rest_.select(TableQuery("accounts")));
    EXPECT_EQ(403, error.status()) << c.label;
    EXPECT_EQ("42501", error.code()) << c.label;
    EXPECT_EQ(c.shown, error.message()) << c.label;
    // The access token must not appear in the exception's text.
    EXPECT_EQ(std::string::npos, std::string(error.what()).find(accessToken_)) << c.label;
  }
}

TEST_F(RestClientAgainstCannedAnswers, RowsOfDifferingKeysAreRefusedBeforeAnythingIsSent) {
  const auto rows = nlohmann::json::array({{{"id", "a"}, {"amount", 1}}, {{"id", "b"}}});
  EXPECT_THROW(pumpWait(rest_.upsert("transactions", rows, {"user_id", "id"})), std::invalid_argument);
  // No request may have gone to the table's path, so the key check must run before sending.
  for (const auto& request : canned_.requests()) EXPECT_NE("/rest/v1/transactions", request.path);
}

// A signed-in client against the real local server.
class RestClientAgainstTheServer : public ::testing::Test {
 protected:
  // Signs in against the real dev backend. server_ is declared first, so its URL exists when auth_
  // is built.
  void SetUp() override { userId_ = pumpWait(auth_->signInAnonymously()).user.id; }

  TestDevBackend server_;
  std::shared_ptr<AuthClient> auth_ = authClientFor(server_.url());
  RestClient rest_{auth_};
  std::string userId_;
};

TEST_F(RestClientAgainstTheServer, AMissingTableIsARestErrorWithItsCodeAndMessage) {
  // A dev-only endpoint makes the server treat this table as missing.
  server_.call("POST", "/_dev/missing-table", {{"table", "account_snapshots"}, {"missing", true}});
  const auto error = restErrorOf(rest_.select(TableQuery("account_snapshots").select({"id"}).limit(1)));
  EXPECT_EQ(404, error.status());
  EXPECT_EQ("PGRST205", error.code());
  EXPECT_EQ("Could not find the table 'public.account_snapshots' in the schema cache", error.message());

  // An upsert with a column the table lacks is refused by the server with 400 and PGRST204.
  const auto unknown = restErrorOf(rest_.upsert("accounts", {{"id", "a"}, {"colour", "red"}}, {"user_id", "id"}));
  EXPECT_EQ(400, unknown.status());
  EXPECT_EQ("PGRST204", unknown.code());
}

TEST_F(RestClientAgainstTheServer, EncodedValuesFindTheirRow) {
  const std::string awkward = "a&b=c,d+e \xC3\xA9/?#%";
  pumpWait(rest_.upsert("accounts",
                        nlohmann::json::array({{{"user_id", userId_}, {"id", awkward}, {"name", "x"}},
                                               {{"user_id", userId_}, {"id", "plain"}, {"name", "y"}}}),
                        {"user_id", "id"}));
  // Only the row with the awkward id comes back, so the encoded filter matched it exactly.
  const auto rows = pumpWait(rest_.select(TableQuery("accounts").select({"id", "name"}).eq("id", awkward)));
  EXPECT_EQ((nlohmann::json::array({{{"id", awkward}, {"name", "x"}}})), rows);
}

TEST_F(RestClientAgainstTheServer, ASyncDocumentOf40MegabytesRoundTrips) {
  std::string payload;
  while (payload.size() < 40u * 1000 * 1000) payload += "{\"description\":\"Caf\xC3\xA9 \\\"\xF0\x9F\x92\xB6\\\"\"},\n";
  pumpWait(rest_.upsert("user_sync_state",
                        {{"user_id", userId_}, {"payload", payload}, {"payload_hash", "h"}, {"updated_at", "t"}},
                        {"user_id"}),
           std::chrono::seconds(60));
  const auto rows = pumpWait(
      rest_.select(TableQuery("user_sync_state").select({"payload", "payload_hash", "updated_at"}).eq("user_id", userId_).limit(1)),
      std::chrono::seconds(60));
  ASSERT_EQ(1u, rows.size());
  // EXPECT_TRUE with == keeps a failure from printing two 40 MB strings.
  EXPECT_TRUE(rows[0]["payload"] == payload);
}

TEST_F(RestClientAgainstTheServer, AnAnswerCutShortIsATransportError) {
  pumpWait(rest_.upsert("accounts", {{"id", "a-1"}, {"name", "Bank"}}, {"user_id", "id"}));
  // The dev endpoint makes the server cut its GET answer on this path after 10 bytes.
  server_.call("POST", "/_dev/cut", {{"method", "GET"}, {"path", "/rest/v1/accounts"}, {"bytes", 10}});
  EXPECT_THROW(pumpWait(rest_.select(TableQuery("accounts"))), HttpError);
  // The following read is expected to get the whole answer with its one row, so the cut affects
  // only one request.
  EXPECT_EQ(1u, pumpWait(rest_.select(TableQuery("accounts"))).size());
}

}  // namespace
}  // namespace vandrelle
