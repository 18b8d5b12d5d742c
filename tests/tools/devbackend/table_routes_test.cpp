/*
 * Exercises the dev backend's table routes over HTTP as a signed-in client would. Helpers sign
 * users up, build account and transaction rows, upsert them with a merge-duplicates Prefer header
 * and read them back as JSON. The tests cover per-user row isolation, token and assurance-level
 * checks, upsert and conflict rules, paging order, and all-or-nothing writes with the code each
 * refusal carries. They also cover exact round trips of large and unusual values, body size
 * limits, the request log, account deletion and the hold and cut hooks. Each test starts its own
 * TestDevBackend, so no stored rows or hooks cross tests.
 */
#include "tools/devbackend/table_routes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>

#include "platform/backend/json_writer.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/test_dev_backend.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/jwt.h"
#include "tools/devbackend/totp.h"

namespace vandrelle::devbackend {
namespace {

using testkit::TestDevBackend;

constexpr char kPassword[] = "correct horse";
// Asks the server to merge a row whose key is already stored and to answer without rows; every
// upsert below sends it, and the plain POST in the upsert test leaves it out so that it meets a
// conflict.
const TestDevBackend::Headers kMerge = {{"Prefer", "resolution=merge-duplicates,return=minimal"}};

struct User {
  std::string id;
  std::string token;
  std::string refreshToken;
};

User userOf(const nlohmann::json& session) {
  // Takes the user id and both tokens from a session object, as answered by signup, the token
  // grants and factor verification.
  return {session["user"]["id"], session["access_token"], session["refresh_token"]};
}

User signedUpUser(const TestDevBackend& server, const std::string& email) {
  return userOf(server.call("POST", "/auth/v1/signup",
                            {{"email", email}, {"password", kPassword}, {"data", nlohmann::json::object()}}));
}

nlohmann::json accountRow(const std::string& userId, const std::string& id, const std::string& name) {
  // Fills every accounts column, so a write is refused only for the field a test changes.
  return {{"user_id", userId}, {"id", id},       {"name", name},         {"type", "checking"},
          {"balance", 12.5},   {"currency", "EUR"}, {"institution", "Bank"}, {"last_synced", nullptr},
          {"asset_class", "cash"}, {"region", "global"}, {"country_code", ""}, {"target_allocation_pct", 0}};
}

nlohmann::json transactionRow(const std::string& userId, int n) {
  // Row n gets the id t-(100000+n), so the ids have equal width and sort as text in n order: n=0
  // gives t-100000 and n=500 gives t-100500. The amount is n*1.25 and is_income is true for even
  // n, so n=1 is the only row with amount 1.25 and is_income false.
  return {{"user_id", userId},          {"id", "t-" + std::to_string(100000 + n)},
          {"account_id", "a-1"},        {"amount", n * 1.25},
          {"date", "2026-01-02T03:04:05.000"}, {"description", "Coffee " + std::to_string(n)},
          {"category", "Food"},         {"is_income", n % 2 == 0},
          {"currency", "EUR"},          {"original_description", nullptr},
          {"is_reconciled", false},     {"receipt_path", nullptr},
          {"tags", "a,b"},              {"metadata", nlohmann::json{{"n", n}}},
          {"linked_holding_id", nullptr}};
}

nlohmann::json transactionRows(const std::string& userId, int count) {
  auto rows = nlohmann::json::array();
  for (int n = 0; n < count; ++n) rows.push_back(transactionRow(userId, n));
  return rows;
}

HttpResponse upsert(const TestDevBackend& server, const std::string& table, const nlohmann::json& rows,
                    const std::string& token) {
  // user_sync_state holds one row per user, so its conflict key is user_id alone; every other
  // table is keyed by user_id and id.
  const std::string conflict = table == "user_sync_state" ? "user_id" : "user_id,id";
  return server.send("POST", "/rest/v1/" + table + "?on_conflict=" + conflict, rows, token, kMerge);
}

nlohmann::json read(const TestDevBackend& server, const std::string& target, const std::string& token) {
  return server.call("GET", target, nullptr, token);
}

std::string codeOf(const HttpResponse& response) {
  // Parses without throwing, so a body that is not JSON becomes a discarded value and the raw body
  // comes back with a marker, which lets a failed expectation show what the server sent.
  const auto body = nlohmann::json::parse(response.body, nullptr, false);
  return body.is_object() ? body.value("code", "") : "(not JSON) " + response.body;
}

std::size_t rowCount(const TestDevBackend& server, const std::string& table, const User& user,
                     const std::string& columns = "*") {
  // Counts only the rows the user's token may read; columns narrows the select, so a hold on a
  // named query can match it.
  return read(server, "/rest/v1/" + table + "?select=" + columns, user.token).size();
}

TEST(DevBackendServer, AUserNeverReadsOrWritesAnotherUsersRows) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  const auto bob = signedUpUser(server, "bob@example.com");
  ASSERT_EQ(201, upsert(server, "accounts", accountRow(alice.id, "a-1", "Alice's"), alice.token).status);

  // Neither an unfiltered read, a filter naming Alice, nor a filter on her row's id shows Bob
  // anything; reads of rows he does not own answer an empty array, not an error.
  EXPECT_EQ(nlohmann::json::array(), read(server, "/rest/v1/accounts?select=*", bob.token));
  EXPECT_EQ(nlohmann::json::array(), read(server, "/rest/v1/accounts?select=*&user_id=eq." + alice.id, bob.token));
  EXPECT_EQ(nlohmann::json::array(), read(server, "/rest/v1/accounts?select=*&id=eq.a-1", bob.token));

  // Another user's key, the same id: refused, and Alice's row stays hers.
  const auto refused = upsert(server, "accounts", accountRow(alice.id, "a-1", "Bob's"), bob.token);
  EXPECT_EQ(403, refused.status);
  EXPECT_EQ("42501", codeOf(refused));
  // A batch that mixes Bob's own row with one of Alice's is refused as a whole, which the zero
  // count for Bob then confirms.
  const auto mixed = nlohmann::json::array({accountRow(bob.id, "b-1", "Bob's"), accountRow(alice.id, "a-2", "x")});
  EXPECT_EQ(403, upsert(server, "accounts", mixed, bob.token).status);
  EXPECT_EQ(0u, rowCount(server, "accounts", bob));
  const auto aliceRows = read(server, "/rest/v1/accounts?select=*", alice.token);
  ASSERT_EQ(1u, aliceRows.size());
  EXPECT_EQ("Alice's", aliceRows[0]["name"]);

  // A row without user_id is the caller's own.
  auto unowned = accountRow(bob.id, "b-1", "Bob's");
  // Without user_id the server fills in the caller's id, as the read of user_id shows.
  unowned.erase("user_id");
  ASSERT_EQ(201, upsert(server, "accounts", unowned, bob.token).status);
  EXPECT_EQ(bob.id, read(server, "/rest/v1/accounts?select=user_id", bob.token)[0]["user_id"]);
  EXPECT_EQ(1u, rowCount(server, "accounts", alice));
}

TEST(DevBackendServer, TheAnonKeyAloneReadsNothingAndWritesNothing) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  ASSERT_EQ(201, upsert(server, "accounts", accountRow(alice.id, "a-1", "Alice's"), alice.token).status);

  // The configured key, and any other token of the anon role.
  const auto anonRole =
      signJwt({{"role", "anon"}, {"sub", alice.id}, {"exp", nowUnix() + 600}}, TestDevBackend::kJwtSecret);
  for (const std::string& bearer : {std::string(), anonRole}) {
    EXPECT_EQ(nlohmann::json::array(), read(server, "/rest/v1/accounts?select=*&user_id=eq." + alice.id, bearer));
    const auto refused = upsert(server, "accounts", accountRow(alice.id, "a-2", "Anon's"), bearer);
    // Writes are refused with 401 while reads just return no rows; the configured key and the
    // anon-role token both get code 42501.
    EXPECT_EQ(401, refused.status);
    EXPECT_EQ("42501", codeOf(refused));
  }
  EXPECT_EQ(1u, rowCount(server, "accounts", alice));
}

TEST(DevBackendServer, ExpiredOrAlteredTokensAreRefused) {
  // A lifetime of zero makes every issued token expire at once, so the first signup's token is
  // already expired when it is used.
  TestDevBackend server(/*tokenLifetimeSeconds=*/0);
  const auto expired = signedUpUser(server, "expired@example.com").token;
  auto altered = signedUpUser(server, "altered@example.com").token;
  // Claims of another user, with the old signature.
  const auto firstDot = altered.find('.');
  // Both tokens were issued with zero lifetime, so the altered one has expired too; its expected
  // PGRST301 rather than PGRST303 shows the signature is checked before the expiry.
  altered[firstDot + 5] = altered[firstDot + 5] == 'A' ? 'B' : 'A';
  const struct {
    const char* label;
    std::string token;
    const char* code;
  } cases[] = {{"expired", expired, "PGRST303"}, {"altered", altered, "PGRST301"}, {"garbage", "not.a.jwt", "PGRST301"}};
  for (const auto& c : cases) {
    const auto readAnswer = server.send("GET", "/rest/v1/accounts?select=*", nullptr, c.token);
    EXPECT_EQ(401, readAnswer.status) << c.label;
    EXPECT_EQ(c.code, codeOf(readAnswer)) << c.label;
    EXPECT_EQ(401, upsert(server, "accounts", accountRow("x", "a-1", "x"), c.token).status) << c.label;
  }
}

TEST(DevBackendServer, UpsertingAKeyTwiceKeepsOneRowWithTheSecondValues) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  ASSERT_EQ(201, upsert(server, "accounts", accountRow(alice.id, "a-1", "First"), alice.token).status);
  ASSERT_EQ(201, upsert(server, "accounts", accountRow(alice.id, "a-1", "Second"), alice.token).status);
  const auto rows = read(server, "/rest/v1/accounts?select=id,name", alice.token);
  // The second upsert replaced the stored name rather than adding a second row.
  EXPECT_EQ((nlohmann::json::array({{{"id", "a-1"}, {"name", "Second"}}})), rows);

  const nlohmann::json first = {{"user_id", alice.id}, {"payload", "one"}, {"payload_hash", "h1"}, {"updated_at", "t1"}};
  const nlohmann::json second = {{"user_id", alice.id}, {"payload", "two"}, {"payload_hash", "h2"}, {"updated_at", "t2"}};
  ASSERT_EQ(201, upsert(server, "user_sync_state", first, alice.token).status);
  ASSERT_EQ(201, upsert(server, "user_sync_state", second, alice.token).status);
  // The user_sync_state upsert keyed on user_id alone likewise leaves one row, holding only the
  // second values.
  const auto sync = read(server, "/rest/v1/user_sync_state?select=payload,payload_hash,updated_at&user_id=eq." +
                                     alice.id + "&limit=1",
                         alice.token);
  EXPECT_EQ((nlohmann::json::array({{{"payload", "two"}, {"payload_hash", "h2"}, {"updated_at", "t2"}}})), sync);

  // Without a resolution a stored key is a conflict.
  const auto plain = server.send("POST", "/rest/v1/accounts", accountRow(alice.id, "a-1", "Third"), alice.token);
  EXPECT_EQ(409, plain.status);
  EXPECT_EQ("23505", codeOf(plain));
}

TEST(DevBackendServer, PagesOf500RowsSplit501RowsWithoutRepeats) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  const auto bob = signedUpUser(server, "bob@example.com");
  // Alice gets 501 rows, one more than a page; Bob's three rows check that his rows never enter
  // her pages.
  ASSERT_EQ(201, upsert(server, "transactions", transactionRows(alice.id, 501), alice.token).status);
  ASSERT_EQ(201, upsert(server, "transactions", transactionRows(bob.id, 3), bob.token).status);

  std::set<std::string> seen;
  std::vector<std::size_t> pageSizes;
  for (const int offset : {0, 500}) {
    const auto page = read(server,
                           "/rest/v1/transactions?select=*&user_id=eq." + alice.id +
                               "&order=id.asc&offset=" + std::to_string(offset) + "&limit=500",
                           alice.token);
    pageSizes.push_back(page.size());
    // insert().second is false for an id already seen, so any id repeated across the two pages
    // fails here.
    for (const auto& row : page) EXPECT_TRUE(seen.insert(row["id"].get<std::string>()).second) << row["id"];
  }
  EXPECT_EQ((std::vector<std::size_t>{500, 1}), pageSizes);
  EXPECT_EQ(501u, seen.size());

  // Without an order the key orders the rows, so pages never overlap either.
  const auto unordered = read(server, "/rest/v1/transactions?select=id&offset=499&limit=2", alice.token);
  // Offset 499 with limit 2 gives the 500th and 501st rows in key order, which are n=499 and n=500
  // in transactionRow's numbering.
  EXPECT_EQ((nlohmann::json::array({{{"id", "t-100499"}}, {{"id", "t-100500"}}})), unordered);
  const auto filtered =
      read(server, "/rest/v1/transactions?select=id&is_income=eq.false&amount=eq.1.25&order=amount.desc", alice.token);
  EXPECT_EQ((nlohmann::json::array({{{"id", "t-100001"}}})), filtered);
}

std::vector<std::string> idsOf(const nlohmann::json& rows) {
  std::vector<std::string> ids;
  // Keeps the rows' order, so the comparisons below check order as well as membership.
  for (const auto& row : rows) ids.push_back(row["id"]);
  return ids;
}

// A page that starts where the one before it ended holds the rows its offset
// names, in either order, also when rows were written between the pages
// (one sorting before every stored id, one after).
TEST(DevBackendServer, APageAfterAnotherHoldsTheRowsAtItsOffset) {
  // Four cases, each on a fresh server: both sort directions, each with and without rows written
  // between the first page and the rest.
  for (const bool ascending : {true, false}) {
    for (const bool writtenBetween : {false, true}) {
      SCOPED_TRACE(std::string(ascending ? "ascending" : "descending") + (writtenBetween ? ", written between" : ""));
      TestDevBackend server;
      const auto alice = signedUpUser(server, "alice@example.com");
      ASSERT_EQ(201, upsert(server, "transactions", transactionRows(alice.id, 10), alice.token).status);
      const std::string query = "/rest/v1/transactions?select=id&user_id=eq." + alice.id +
                                "&order=id." + (ascending ? "asc" : "desc");
      const auto page = [&](int offset) {
        return idsOf(read(server, query + "&offset=" + std::to_string(offset) + "&limit=4", alice.token));
      };

      const auto first = page(0);
      if (writtenBetween) {
        auto rows = transactionRows(alice.id, 2);
        // t-0 sorts before every t-1000xx id and t-9 after all of them, so one new row lands at
        // each end of the order, whichever direction it runs.
        rows[0]["id"] = "t-0";
        rows[1]["id"] = "t-9";
        ASSERT_EQ(201, upsert(server, "transactions", rows, alice.token).status);
      }
      std::vector<std::string> rest;
      // Offsets 4 and 8 with limit 4 read the rest: six ids from the ten stored rows, or eight
      // once the two extra rows are written.
      for (const int offset : {4, 8}) {
        const auto next = page(offset);
        rest.insert(rest.end(), next.begin(), next.end());
      }

      const auto all = idsOf(read(server, query, alice.token));
      // The first page was read before the writes, so it can match the full read only when nothing
      // was written; the later pages were read after the writes and are always compared.
      if (!writtenBetween) {
        EXPECT_EQ(std::vector(all.begin(), all.begin() + 4), first);
      }
      EXPECT_EQ(std::vector(all.begin() + 4, all.end()), rest);
    }
  }
}

TEST(DevBackendServer, OneBadRowStoresNoneOfItsRequest) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  const auto bob = signedUpUser(server, "bob@example.com");
  // Each case spoils one column of one row in a batch and lists the expected status, the code, and
  // a name that must appear in the answer body.
  const struct {
    const char* label;
    const char* column;
    nlohmann::json value;
    int status;
    const char* code;
    const char* named;  // in the refusal's message
  } cases[] = {
      {"text for a number", "amount", "12,50", 400, "22P02", "amount"},
      {"a number for a flag", "is_income", 1, 400, "22P02", "is_income"},
      {"a list for metadata", "metadata", nlohmann::json::array({1}), 400, "22P02", "metadata"},
      {"a number for text", "description", 5, 400, "22P02", "description"},
      {"no id", "id", nullptr, 400, "23502", "id"},
      {"another user's row", "user_id", bob.id, 403, "42501", "transactions"},
  };
  for (const auto& c : cases) {
    // The spoiled row sits in the middle of 500, so the rows before it must not be stored either,
    // which the zero counts at the end check.
    auto rows = transactionRows(alice.id, 500);
    rows[250][c.column] = c.value;
    const auto answer = upsert(server, "transactions", rows, alice.token);
    EXPECT_EQ(c.status, answer.status) << c.label;
    EXPECT_EQ(c.code, codeOf(answer)) << c.label;
    EXPECT_NE(std::string::npos, answer.body.find(c.named)) << c.label << ": " << answer.body;
  }
  auto unknown = transactionRows(alice.id, 3);
  // Every row carries the unknown column, and the message must name both that column and the
  // table.
  for (auto& row : unknown) row["colour"] = "red";
  const auto answer = upsert(server, "transactions", unknown, alice.token);
  EXPECT_EQ(400, answer.status);
  EXPECT_EQ("PGRST204", codeOf(answer));
  EXPECT_EQ("Could not find the 'colour' column of 'transactions' in the schema cache",
            nlohmann::json::parse(answer.body)["message"]);
  auto uneven = transactionRows(alice.id, 3);
  // One row lacks a column that the others have, and the batch is refused with PGRST102, so every
  // row of a batch must carry the same keys.
  uneven[1].erase("tags");
  EXPECT_EQ("PGRST102", codeOf(upsert(server, "transactions", uneven, alice.token)));
  // No refused batch left any row for Alice, and the batch that named Bob left none for him.
  EXPECT_EQ(0u, rowCount(server, "transactions", alice));
  EXPECT_EQ(0u, rowCount(server, "transactions", bob));
}

// Text with every kind of character JSON escapes, and some it does not.
std::string awkwardText(std::size_t bytes) {
  const std::string piece = "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x92\xB6 \"quoted\" back\\slash\n\ttab\x01\x1F/";
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

TEST(DevBackendServer, ASyncPayloadOf40MegabytesReadsBackByteIdentical) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  // At least 40 million bytes of text, stored and read back as one payload.
  const auto payload = awkwardText(40u * 1000 * 1000);
  const nlohmann::json row = {{"user_id", alice.id}, {"payload", payload}, {"payload_hash", "0badf00d"},
                              {"updated_at", "2026-12-16T10:00:00.000"}};
  ASSERT_EQ(201, upsert(server, "user_sync_state", row, alice.token).status);
  const auto rows = read(server, "/rest/v1/user_sync_state?select=payload,payload_hash&user_id=eq." + alice.id,
                         alice.token);
  ASSERT_EQ(1u, rows.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing both 40-megabyte strings.
  EXPECT_TRUE(rows[0]["payload"] == payload);
  EXPECT_EQ("0badf00d", rows[0]["payload_hash"]);
}

TEST(DevBackendServer, NumbersFlagsAndMetadataRoundTrip) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  auto withObject = transactionRow(alice.id, 1);
  // Nested objects, a list of mixed types, a negative fraction, null metadata and 1e300 must all
  // come back unchanged, since the whole rows are compared for equality.
  withObject["metadata"] = {{"import_source", "csv"}, {"nested", {{"list", {1, 2.5, "three", nullptr}}}}};
  withObject["is_reconciled"] = true;
  withObject["amount"] = -0.1;
  auto withNull = transactionRow(alice.id, 2);
  withNull["metadata"] = nullptr;
  withNull["amount"] = 1e300;
  withNull["original_description"] = "Original";
  const auto rows = nlohmann::json::array({withObject, withNull});
  ASSERT_EQ(201, upsert(server, "transactions", rows, alice.token).status);
  // Ordering by id puts t-100001 before t-100002, the order in which the rows were sent.
  EXPECT_EQ(rows, read(server, "/rest/v1/transactions?select=*&order=id.asc", alice.token));
}

TEST(DevBackendServer, AReadAnswersOneJsonTextWithKeysInNameOrder) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  auto row = transactionRow(alice.id, 3);
  row["description"] = "Caf\u00e9 \"Z\"\n\t\x01 \\ /";
  row["amount"] = 3.0;
  row["is_income"] = true;
  row["metadata"] = {{"z", 1}, {"a", {1.5, nullptr}}};
  ASSERT_EQ(201, upsert(server, "transactions", row, alice.token).status);
  // The select lists columns out of name order and names description twice; the answer must hold
  // each column once, with keys sorted by name.
  const auto answer = server.send(
      "GET", "/rest/v1/transactions?select=metadata,is_income,amount,description,id,description,receipt_path",
      nullptr, alice.token);
  ASSERT_EQ(200, answer.status);
  const nlohmann::json expected = {{{"amount", 3.0},
                                    {"description", row["description"]},
                                    {"id", row["id"]},
                                    {"is_income", true},
                                    {"metadata", row["metadata"]},
                                    {"receipt_path", nullptr}}};
  // Compares text, not parsed JSON, so the body must equal writeJsonText's output for the expected
  // value, key order included.
  EXPECT_EQ(writeJsonText(expected), answer.body);
}

TEST(DevBackendServer, MissingTablesAndUnknownColumnsAreRefusedByName) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  // Marks holding_snapshots as missing, so it answers like users, which the schema never had, with
  // 404 and PGRST205.
  server.call("POST", "/_dev/missing-table", {{"table", "holding_snapshots"}, {"missing", true}});
  for (const std::string table : {"holding_snapshots", "users"}) {
    const auto answer = server.send("GET", "/rest/v1/" + table + "?select=id&limit=1", nullptr, alice.token);
    EXPECT_EQ(404, answer.status) << table;
    EXPECT_EQ((nlohmann::json{{"code", "PGRST205"},
                              {"details", nullptr},
                              {"hint", nullptr},
                              {"message", "Could not find the table 'public." + table + "' in the schema cache"}}),
              nlohmann::json::parse(answer.body))
        << table;
  }
  server.call("POST", "/_dev/missing-table", {{"table", "holding_snapshots"}, {"missing", false}});
  EXPECT_EQ(200, server.send("GET", "/rest/v1/holding_snapshots?select=id&limit=1", nullptr, alice.token).status);

  // Unknown columns in select, filter or order give 42703, an unsupported operator or a negative
  // limit gives PGRST100, and a non-number compared with balance gives 22P02.
  const struct {
    const char* target;
    const char* code;
  } reads[] = {{"/rest/v1/accounts?select=id,password_hash", "42703"},
               {"/rest/v1/accounts?secret=eq.1", "42703"},
               {"/rest/v1/accounts?order=rowid.asc", "42703"},
               {"/rest/v1/accounts?name=like.x", "PGRST100"},
               {"/rest/v1/accounts?limit=-1", "PGRST100"},
               {"/rest/v1/accounts?balance=eq.lots", "22P02"},
               {"/rest/v1/accounts?select=id,%FF%FE", "42703"}};  // a column named in bytes that are not UTF-8
  for (const auto& c : reads) {
    const auto answer = server.send("GET", c.target, nullptr, alice.token);
    EXPECT_EQ(400, answer.status) << c.target;
    EXPECT_EQ(c.code, codeOf(answer)) << c.target;
  }
  // A request the HTTP layer itself refuses is answered in JSON too.
  const auto unreadable = server.send("GET", "/rest/v1/KeGET%20accounts?ep-transselect=id,%C3%BF%C3%BEactions?select=id",
                                      nullptr, alice.token);
  EXPECT_EQ(400, unreadable.status);
  EXPECT_TRUE(nlohmann::json::parse(unreadable.body, nullptr, false).is_object()) << unreadable.body;
  const auto wrongTarget =
      server.send("POST", "/rest/v1/accounts?on_conflict=id", accountRow(alice.id, "a", "x"), alice.token, kMerge);
  EXPECT_EQ("42P10", codeOf(wrongTarget));
}

TEST(DevBackendServer, AVerifiedFactorNeedsAnAal2TokenForTables) {
  TestDevBackend server;
  const auto registered = signedUpUser(server, "mfa@example.com");
  const auto enrolment = server.call("POST", "/auth/v1/factors", {{"friendly_name", "Phone"}, {"factor_type", "totp"}},
                                     registered.token);
  const std::string factorPath = "/auth/v1/factors/" + enrolment["id"].get<std::string>();
  const auto challenge = server.call("POST", factorPath + "/challenge", nlohmann::json::object(), registered.token);
  // Computes the current TOTP code from the base32 secret returned at enrolment, at the same clock
  // the server uses.
  const auto code = totpCode(base32Decode(enrolment["totp"]["secret"].get<std::string>()), nowUnix());
  const auto aal2 = userOf(server.call("POST", factorPath + "/verify",
                                       {{"challenge_id", challenge["id"]}, {"code", code}}, registered.token));
  // A password sign-in after the factor is verified gives an aal1 token, which, like the token
  // from before enrolment, may neither read nor write tables.
  const auto aal1 = userOf(server.call("POST", "/auth/v1/token?grant_type=password",
                                       {{"email", "mfa@example.com"}, {"password", kPassword}}));

  for (const std::string& token : {registered.token, aal1.token}) {
    const auto readAnswer = server.send("GET", "/rest/v1/accounts?select=*", nullptr, token);
    EXPECT_EQ(403, readAnswer.status);
    EXPECT_EQ("42501", codeOf(readAnswer));
    const auto writeAnswer = upsert(server, "accounts", accountRow(aal1.id, "a-1", "x"), token);
    EXPECT_EQ(403, writeAnswer.status);
    EXPECT_EQ("42501", codeOf(writeAnswer));
  }
  EXPECT_EQ(201, upsert(server, "accounts", accountRow(aal2.id, "a-1", "Mine"), aal2.token).status);
  // A refresh of the aal2 session keeps its level, so the refreshed token still reads the stored
  // row.
  const auto refreshed = userOf(
      server.call("POST", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", aal2.refreshToken}}));
  EXPECT_EQ(1u, rowCount(server, "accounts", refreshed));
}

TEST(DevBackendServer, DeleteAccountRemovesTheCallersRowsOfEveryTable) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  const auto bob = signedUpUser(server, "bob@example.com");
  // The rows carry no user_id, so the server fills in each caller's id and the same rows serve
  // both users, one row per table.
  const std::vector<std::pair<std::string, nlohmann::json>> rowsOf = {
      {"user_sync_state", {{"payload", "{}"}, {"payload_hash", "h"}, {"updated_at", "t"}}},
      {"accounts", {{"id", "a-1"}, {"name", "Bank"}}},
      {"investment_holdings", {{"id", "h-1"}, {"account_id", "a-1"}, {"units", 2}}},
      {"account_snapshots", {{"id", "s-1"}, {"account_id", "a-1"}, {"month", "2026-01"}}},
      {"holding_snapshots", {{"id", "s-2"}, {"holding_id", "h-1"}, {"month", "2026-01"}}},
      {"transactions", {{"id", "t-1"}, {"amount", 3.5}}},
  };
  for (const auto* user : {&alice, &bob})
    for (const auto& [table, row] : rowsOf) ASSERT_EQ(201, upsert(server, table, row, user->token).status) << table;

  server.call("POST", "/functions/v1/delete-account", nlohmann::json::object(), alice.token);
  const auto otherAlice = signedUpUser(server, "alice@example.com");  // the address is free again
  for (const auto& [table, row] : rowsOf) {
    // The new user at the same address sees no rows in any table, while Bob keeps his one row in
    // each.
    EXPECT_EQ(0u, rowCount(server, table, otherAlice)) << table;
    EXPECT_EQ(1u, rowCount(server, table, bob)) << table;
  }
  // Alice's old token is refused with 401 once her account is gone.
  EXPECT_EQ(401, server.send("GET", "/rest/v1/accounts?select=*", nullptr, alice.token).status);
}

TEST(DevBackendServer, TheRequestLogHoldsNoTokenKeyOrPassword) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  ASSERT_EQ(201, upsert(server, "accounts", accountRow(alice.id, "a-1", "Bank"), alice.token).status);
  read(server, "/rest/v1/accounts?select=*&user_id=eq." + alice.id, alice.token);
  // A token with one extra character is refused, and even that failed request must leave no part
  // of the token in the log.
  server.send("GET", "/rest/v1/accounts?select=*", nullptr, alice.token + "x");
  server.call("POST", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", alice.refreshToken}});

  // Dumps the log to one string, so a plain substring search finds a secret wherever it appears.
  const auto log = server.call("GET", "/_dev/requests").dump();
  EXPECT_NE(std::string::npos, log.find("/rest/v1/accounts"));
  for (const std::string& secret : {alice.token, alice.refreshToken, std::string(kPassword),
                                    std::string(TestDevBackend::kAnonKey)})
    EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
}

TEST(DevBackendServer, BodiesAbove128MegabytesAreRefusedWith413) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  HttpRequest request{.method = "POST",
                      .url = server.url() + "/rest/v1/user_sync_state?on_conflict=user_id",
                      .headers = {{"apikey", TestDevBackend::kAnonKey},
                                  {"Authorization", "Bearer " + alice.token},
                                  {"Content-Type", "application/json"}},
                      .body = std::string(128u * 1024 * 1024 + 1, ' '),
                      .totalTimeout = std::chrono::seconds(60)};
  EXPECT_EQ(413, HttpClient::send(request).status);
  // Nothing from the refused body was stored.
  EXPECT_EQ(0u, rowCount(server, "user_sync_state", alice));
}

// A server set up with a smaller limit reads a body of exactly that size and
// refuses one byte more, as the hosted service refuses what passes its own.
TEST(DevBackendServer, ConfiguredBodyLimitRefusesLargerBodiesWith413) {
  constexpr std::size_t kLimit = 64 * 1024;
  TestDevBackend server(3600, false, kLimit);
  const auto alice = signedUpUser(server, "alice@example.com");
  const std::string head = R"({"user_id":")" + alice.id + R"(","payload":")";
  const std::string tail = R"(","payload_hash":"00000000"})";
  // Pads the payload so the whole body is exactly kLimit bytes, then one byte more; with the 64
  // KiB limit the first body is stored and the second refused.
  for (const auto& [bodyBytes, status] : {std::pair{kLimit, 201}, std::pair{kLimit + 1, 413}}) {
    HttpRequest request{.method = "POST",
                        .url = server.url() + "/rest/v1/user_sync_state?on_conflict=user_id",
                        .headers = {{"apikey", TestDevBackend::kAnonKey},
                                    {"Authorization", "Bearer " + alice.token},
                                    {"Content-Type", "application/json"},
                                    {"Prefer", "resolution=merge-duplicates,return=minimal"}},
                        .body = head + std::string(bodyBytes - head.size() - tail.size(), 'x') + tail};
    const auto answer = HttpClient::send(request);
    EXPECT_EQ(status, answer.status) << bodyBytes << " bytes: " << answer.body;
  }
  // Only the body of exactly the limit was stored.
  EXPECT_EQ(1u, rowCount(server, "user_sync_state", alice));
}

TEST(DevBackendServer, HooksHoldTheNextRequestAndCutItsAnswerShort) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  ASSERT_EQ(201, upsert(server, "transactions", transactionRows(alice.id, 20), alice.token).status);
  server.call("POST", "/_dev/hold", {{"method", "GET"}, {"path", "/rest/v1/transactions"}, {"milliseconds", 300}});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(20u, rowCount(server, "transactions", alice));
  // The held request took at least the 300 ms that the hold names.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

  server.call("POST", "/_dev/cut", {{"method", "GET"}, {"path", "/rest/v1/transactions"}, {"bytes", 100}});
  // The answer is cut after 100 bytes, so the client cannot complete it and throws HttpError.
  EXPECT_THROW(server.send("GET", "/rest/v1/transactions?select=*", nullptr, alice.token), HttpError);
  // Each arms one request only.
  EXPECT_EQ(20u, rowCount(server, "transactions", alice));
}

// A hold that names a query waits for that request only, until released.
TEST(DevBackendServer, AHoldOfAQueryWaitsForThatRequestOnlyUntilItIsReleased) {
  TestDevBackend server;
  const auto alice = signedUpUser(server, "alice@example.com");
  server.call("POST", "/_dev/hold",
              {{"method", "GET"}, {"path", "/rest/v1/transactions"}, {"query", "select=id"}, {"milliseconds", 600000}});
  // Runs the held read on another thread, because it blocks until the release.
  auto held = std::async(std::launch::async, [&] { return rowCount(server, "transactions", alice, "id"); });
  // Waits until the log shows the held request has arrived, so the next read surely comes after
  // the hold has taken its request.
  ASSERT_TRUE(testkit::pumpUntil([&] {
    for (const auto& entry : server.call("GET", "/_dev/requests"))
      if (entry["path"] == "/rest/v1/transactions") return true;
    return false;
  }));

  // select=* does not match the held query select=id, so this read goes through; Alice has no
  // transactions, hence zero.
  EXPECT_EQ(0u, rowCount(server, "transactions", alice)) << "another query goes through";
  // A zero-length wait checks that the held read is still blocked.
  EXPECT_EQ(std::future_status::timeout, held.wait_for(std::chrono::seconds(0)));

  server.call("POST", "/_dev/release");
  // The release lets the held read finish; the 60-second bound keeps a stuck hold from hanging the
  // test.
  ASSERT_EQ(std::future_status::ready, held.wait_for(std::chrono::seconds(60)));
  EXPECT_EQ(0u, held.get());
}

}  // namespace
}  // namespace vandrelle::devbackend
