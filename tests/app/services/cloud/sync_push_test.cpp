/*
 * Exercises the push half of SyncService. Local records are written through DatabaseService, then
 * push() or pushToCloud sends them, and the tests inspect the POST requests the fixture's backend
 * logged and the rows it stored. Accounts go one request each, while the other tables go in chunks
 * of 500, every request an upsert keyed on user_id and id. A failed chunk stops the push but keeps
 * the chunks already stored. A non-finite number stops the push before any request is made.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/services/cloud/sync_service.h"
#include "tests/app/services/cloud/sync_fixture.h"

namespace vandrelle {
namespace {

using testkit::SyncTest;

// Every POST must carry this query: an upsert that resolves conflicts on the user_id and id pair,
// so a resent row replaces the stored one instead of adding a second.
constexpr char kUpsertQuery[] = "on_conflict=user_id,id";

class SyncPush : public SyncTest {
 protected:
  // Three accounts, two holdings, 600 more account snapshots and 1,001
  // transactions.
  void storeLedger() {
    for (const char* id : {"a1", "a2", "a3"}) await(DatabaseService::insertAccount(account(id)));
    await(DatabaseService::insertInvestmentHolding(holding("h1", "a2", "stocks", 2, 10)));
    await(DatabaseService::insertInvestmentHolding(holding("h2", "a2", "bonds", 1, 5)));
    std::vector<Transaction> transactions;
    // Even indexes pass true as the helper's last argument, so the 1,001 rows alternate between
    // its two kinds.
    for (int i = 0; i < 1001; ++i)
      transactions.push_back(transaction("t" + std::to_string(i), "a1", 1, i % 2 == 0));
    await(DatabaseService::insertTransactions(std::move(transactions)));
    // The 600 snapshots go straight through AccountSnapshotsTable in one session transaction, all
    // for a1 in 2020-01, which takes account_snapshots past one chunk of 500.
    await(DatabaseService::database().run([](SqlSession& session) {
      session.transaction([&] {
        for (int i = 0; i < 600; ++i)
          AccountSnapshotsTable::instance().insert(
              session, DriftAccountSnapshot{.id = "s" + std::to_string(i), .accountId = "a1", .month = "2020-01",
                                            .balance = 1, .currency = "EUR", .source = "auto"});
      });
    }));
  }
};

TEST_F(SyncPush, SendsAccountsOneByOneAndTheOtherTablesInChunks) {
  storeLedger();
  clearRequestLog();

  // The counts cover local records only; snapshots are pushed but not counted.
  EXPECT_EQ((SyncPushResult{.localAccounts = 3, .localHoldings = 2, .localTransactions = 1001}), push());

  // Expected requests and stored rows per table: 1,001 transactions need 3 chunks (500, 500, 1),
  // and 603 account snapshots need 2 (500, 103). The 3 account snapshots beyond the 600, and the 2
  // holding snapshots, are rows the store holds for each account and holding.
  const struct {
    const char* table;
    std::size_t requests;
    std::size_t remoteRows;
  } cases[] = {
      {"accounts", 3, 3},          {"investment_holdings", 1, 2}, {"account_snapshots", 2, 603},
      {"holding_snapshots", 1, 2}, {"transactions", 3, 1001},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::vector<std::string>(c.requests, kUpsertQuery), queriesOf("POST", std::string("/rest/v1/") + c.table))
        << c.table;
    EXPECT_EQ(c.remoteRows, remoteRows(c.table).size()) << c.table;
  }
}

// The chunks go newest first, 500 at a time: after one chunk 500 rows are
// stored, after two 1,000, and the third brings the last one.
TEST_F(SyncPush, FailedTransactionsChunkEndsThePushAndKeepsTheChunksBeforeIt) {
  storeLedger();
  // The second push starts where the first one stopped: the rows the
  // backend acknowledged are not sent again.
  const struct {
    int passes;
    std::size_t stored;
  } cases[] = {{1, 500}, {1, 1000}};
  for (const auto& c : cases) {
    // `passes` is the number of transaction upserts let through before the injected 503. It is 1
    // both times, yet the second push ends with 500 more rows stored.
    failLaterUpsert("transactions", c.passes);
    EXPECT_EQ("RestError(message: Injected failure, status: 503, code: )", failureOf(SyncService::pushToCloud(userId_)))
        << c.passes;
    EXPECT_EQ(c.stored, remoteRows("transactions").size()) << c.passes;
    // Accounts and holding snapshots are already complete when the transactions fail, and the
    // failure does not undo them.
    EXPECT_EQ(3u, remoteRows("accounts").size()) << c.passes;
    EXPECT_EQ(2u, remoteRows("holding_snapshots").size()) << c.passes;
  }
  // A plain push after the failures sends the one remaining row.
  push();
  EXPECT_EQ(1001u, remoteRows("transactions").size());
}

TEST_F(SyncPush, RemoteRowsHoldWhatWasSent) {
  await(DatabaseService::insertAccount(account("a1")));
  await(DatabaseService::insertTransaction(Transaction({.id = "t1",
                                                        .accountId = "a1",
                                                        .amount = 4.5,
                                                        .date = localDateTime(2024, 3, 2, 8, 15),
                                                        .category = "Food & Drink",
                                                        .currency = "EUR",
                                                        .metadata = nlohmann::ordered_json{{"import_source", "csv"}},
                                                        .tags = {"x", "y"}})));
  push();

  const auto rows = remoteRows("transactions");
  ASSERT_EQ(1u, rows.size());
  // user_id comes from the user the push was given, not from the record.
  EXPECT_EQ(userId_, rows[0]["user_id"]);
  EXPECT_EQ("x,y", rows[0]["tags"]);
  EXPECT_EQ((nlohmann::json{{"import_source", "csv"}}), rows[0]["metadata"]);
  // A time given to the minute is sent with zero seconds and milliseconds, in ISO text without a
  // zone.
  EXPECT_EQ("2024-03-02T08:15:00.000", rows[0]["date"]);
  // Unset optional columns reach the backend as null.
  EXPECT_TRUE(rows[0]["original_description"].is_null());
  EXPECT_TRUE(rows[0]["linked_holding_id"].is_null());
  EXPECT_EQ(false, rows[0]["is_income"]);
  EXPECT_EQ(4.5, rows[0]["amount"]);
}

TEST_F(SyncPush, NumberThatIsNotFiniteFailsThePushBeforeAnyRequest) {
  await(DatabaseService::insertAccount(account("a1")));
  storeHolding(holding("h1", "a1", "stocks", 1, 10));
  // The infinite value lands in price_per_unit, as the expected message below shows.
  storeHoldingSnapshot("h1", "2024-01", std::numeric_limits<double>::infinity(), "manual");
  clearRequestLog();

  const auto error = failureOf(SyncService::pushToCloud(userId_));

  // The test never sets the snapshot's id, so only the text around it is matched.
  EXPECT_NE(std::string::npos, error.find("Cannot push holding_snapshots row ")) << error;
  EXPECT_NE(std::string::npos, error.find(": price_per_unit is not a finite number")) << error;
  // The request log stays empty after clearRequestLog: the bad row is caught before the first
  // request, even though accounts would be sent first.
  EXPECT_EQ(0u, server_.call("GET", "/_dev/requests").size());
}

}  // namespace
}  // namespace vandrelle
