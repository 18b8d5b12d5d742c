#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/app/services/cloud/sync_device.h"

namespace vandrelle {
namespace {

using nlohmann::json;
using testkit::SyncDevice;
using testkit::TestDevBackend;

// A server that reads less than the document of kJournalLedgerRows rows, so the
// ledger is kept table by table; 1,200 rows are three requests of 500.
constexpr std::size_t kJournalServerBodyLimit = 300 * 1024;
constexpr int kJournalLedgerRows = 1200;
// What a run may move when nothing changed: the sync row's head, read a
// few times, and the answers' framing.
constexpr std::uint64_t kIdleRunBytes = 2048;

std::map<std::string, double> amountsOf(SyncDevice& device) {
  std::map<std::string, double> amounts;
  const auto document = device.document();
  for (const auto& row : document["transactions"]) amounts[row["id"].get<std::string>()] = row["amount"].get<double>();
  return amounts;
}

std::uint64_t bodyBytesOf(const TestDevBackend& server) {
  const auto bytes = server.call("GET", "/_dev/bytes");
  return bytes["received"].get<std::uint64_t>() + bytes["answered"].get<std::uint64_t>();
}

// The requests of `method` to a data table since the log was cleared.
std::vector<json> tableRequests(const TestDevBackend& server, const std::string& method) {
  std::vector<json> requests;
  for (const auto& entry : server.call("GET", "/_dev/requests")) {
    const std::string path = entry["path"];
    if (entry["method"] == method && path.starts_with("/rest/v1/") && path != "/rest/v1/user_sync_state")
      requests.push_back(entry);
  }
  return requests;
}

// Two devices of one user whose ledger is kept table by table, both synced
// until they hold the same; the log then starts empty.
class SyncTableChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    a_.command("signup owner@example.com secret-words");
    a_.command("account acc-1 Checking");
    for (int i = 0; i < kJournalLedgerRows; ++i) a_.command("add t" + std::to_string(i) + " acc-1 1");
    a_.sync();
    b_.command("signin owner@example.com secret-words");
    b_.sync();
    a_.sync();
    ASSERT_EQ(amountsOf(a_), amountsOf(b_));
    server_.call("DELETE", "/_dev/requests");
  }

  void expectSameLedger() {
    EXPECT_EQ(amountsOf(a_), amountsOf(b_));
    EXPECT_DOUBLE_EQ(a_.command("balance acc-1")["balance"].get<double>(),
                     b_.command("balance acc-1")["balance"].get<double>());
  }

  TestDevBackend server_{3600, false, kJournalServerBodyLimit};
  SyncDevice a_{server_};
  SyncDevice b_{server_};
};

TEST_F(SyncTableChanges, RunsAfterNothingChangedMoveAlmostNothing) {
  a_.sync();
  b_.sync();
  a_.sync();

  EXPECT_LT(bodyBytesOf(server_), kIdleRunBytes) << server_.call("GET", "/_dev/requests").dump(1) << a_.log() << b_.log();
  EXPECT_TRUE(tableRequests(server_, "POST").empty());
  EXPECT_TRUE(tableRequests(server_, "GET").empty());
}

// The change goes as one row, and the other device reads only that row.
TEST_F(SyncTableChanges, OneChangeMovesOnlyThatRow) {
  a_.command("change t5 42");
  a_.sync();
  // The row, and its account, whose balance the change moved.
  const auto sent = tableRequests(server_, "POST");
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ("/rest/v1/accounts", sent[0]["path"]);
  EXPECT_EQ("/rest/v1/transactions", sent[1]["path"]);
  EXPECT_LT(sent[1]["bytes"].get<std::uint64_t>(), 1024u);
  server_.call("DELETE", "/_dev/requests");

  b_.sync();
  const auto read = tableRequests(server_, "GET");
  ASSERT_EQ(2u, read.size());
  EXPECT_NE(std::string::npos, read[1]["query"].get<std::string>().find("id=eq.t5"));
  EXPECT_DOUBLE_EQ(42.0, amountsOf(b_).at("t5"));
  EXPECT_DOUBLE_EQ(-(kJournalLedgerRows - 1 + 42.0), b_.command("balance acc-1")["balance"].get<double>());
  expectSameLedger();

  server_.call("DELETE", "/_dev/requests");
  b_.sync();
  a_.sync();
  EXPECT_TRUE(tableRequests(server_, "POST").empty()) << "the pulled row went back";
}

TEST_F(SyncTableChanges, ADeleteReachesTheOtherDeviceAndStaysDeleted) {
  a_.command("delete t7");
  b_.command("add from-b acc-1 3");
  a_.sync();
  b_.sync();
  a_.sync();

  EXPECT_FALSE(amountsOf(b_).contains("t7"));
  EXPECT_TRUE(amountsOf(a_).contains("from-b"));
  expectSameLedger();
  b_.sync();
  a_.sync();
  EXPECT_FALSE(amountsOf(a_).contains("t7")) << "the row the backend still holds came back";

  // A device that starts later reads every row, the deleted one too.
  SyncDevice c(server_);
  c.command("signin owner@example.com secret-words");
  c.sync();
  EXPECT_EQ(amountsOf(a_), amountsOf(c));
}

// A push cut short is sent again at the next run, and then reaches the
// other device.
TEST_F(SyncTableChanges, AnUnacknowledgedPushIsSentAgain) {
  a_.command("change t3 9");
  server_.call("POST", "/_dev/fail", {{"method", "POST"}, {"path", "/rest/v1/transactions"}, {"status", 503}});
  EXPECT_FALSE(a_.command("sync")["status"]["lastError"].is_null());

  a_.sync();
  b_.sync();

  EXPECT_DOUBLE_EQ(9.0, amountsOf(b_).at("t3"));
  expectSameLedger();
}

// The journal write fails after the row went: the row is announced at the
// next run.
TEST_F(SyncTableChanges, AnUnannouncedChangeIsAnnouncedAgain) {
  a_.command("change t4 8");
  server_.call("POST", "/_dev/fail", {{"method", "POST"}, {"path", "/rest/v1/user_sync_state"}, {"status", 503}});
  EXPECT_FALSE(a_.command("sync")["status"]["lastError"].is_null());

  a_.sync();
  b_.sync();

  EXPECT_DOUBLE_EQ(8.0, amountsOf(b_).at("t4"));
}

// Both devices change the same row: the later push wins on both, and
// neither keeps sending it.
TEST_F(SyncTableChanges, ARowChangedOnBothSidesEndsTheSameOnBoth) {
  a_.command("change t9 5");
  b_.command("change t9 6");
  a_.sync();
  b_.sync();
  a_.sync();

  EXPECT_DOUBLE_EQ(6.0, amountsOf(a_).at("t9"));
  expectSameLedger();
  server_.call("DELETE", "/_dev/requests");
  b_.sync();
  a_.sync();
  EXPECT_TRUE(tableRequests(server_, "POST").empty());
}

}  // namespace
}  // namespace vandrelle
