/*
 * Exercises the pull half of SyncService against the fixture's local backend. Remote rows are
 * placed with putRemoteRows, pull() reads them, and the tests check the GET queries sent, the
 * counts returned and the rows the store ends up with. Each table is read in pages of 500 ordered
 * by id, so a full page leads to one more read. Rows lacking an id, an owner or a month are
 * skipped, as are rows whose owner never arrives. Rows the store already holds are left as they
 * are, and one unreadable value aborts the whole pull without changing the store.
 */
#include <gtest/gtest.h>

#include "app/services/cloud/sync_service.h"
#include "tests/app/services/cloud/sync_fixture.h"
#include "tools/devbackend/dev_store.h"

namespace vandrelle {
namespace {

using testkit::SyncTest;

// The five tables a pull reads; when the remote side is empty, each must get exactly one GET.
const char* const kTables[] = {"accounts", "investment_holdings", "account_snapshots", "holding_snapshots",
                               "transactions"};

// Builds `count` remote transaction rows for accountId, with ids t0000, t0001 and so on, each an
// expense of 1 on 2024-01-01. The zero padding makes text order match creation order below 10000,
// which is the order the id.asc pages return.
nlohmann::json remoteTransactions(int count, const std::string& accountId, const std::string& userId) {
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "t%04d", i);
    rows.push_back(SyncService::transactionToCloudRow(
        Transaction({.id = id, .accountId = accountId, .amount = 1, .date = localDate(2024, 1, 1),
                     .category = "Others", .currency = "EUR"}),
        userId));
  }
  return rows;
}

// The query expected for one page: this user's rows sorted by id, 500 of them starting at
// `offset`, so a table's second page has offset 500.
std::string pageQuery(const std::string& userId, int offset) {
  return "select=*&user_id=eq." + userId + "&order=id.asc&offset=" + std::to_string(offset) + "&limit=500";
}

class SyncPull : public SyncTest {};

TEST_F(SyncPull, WithoutRemoteRowsReadsOneEmptyPagePerTableAndWritesNothing) {
  const auto before = exportWithoutTime();
  clearRequestLog();

  EXPECT_EQ(SyncPullResult{}, pull());

  for (const char* table : kTables)
    EXPECT_EQ(std::vector<std::string>{pageQuery(userId_, 0)}, queriesOf("GET", std::string("/rest/v1/") + table))
        << table;
  // exportWithoutTime covers the whole store, so any stray write would show here.
  EXPECT_EQ(before, exportWithoutTime());
}

TEST_F(SyncPull, ExactlyFiveHundredRemoteRowsReadASecondEmptyPage) {
  putRemoteRows("accounts", SyncService::accountToCloudRow(account("a1"), userId_));
  putRemoteRows("transactions", remoteTransactions(500, "a1", userId_));
  clearRequestLog();

  // The 500 rows fill the first page exactly, so the reader cannot tell it was the last page and
  // asks for offset 500, which comes back empty.
  EXPECT_EQ((SyncPullResult{.remoteAccounts = 1, .remoteHoldings = 0, .remoteTransactions = 500}), pull());

  EXPECT_EQ((std::vector<std::string>{pageQuery(userId_, 0), pageQuery(userId_, 500)}),
            queriesOf("GET", "/rest/v1/transactions"));
  EXPECT_EQ(500u, transactionIds().size());
  // 500 expenses of 1 each leave a1 at -500.
  EXPECT_EQ(-500, balanceOf("a1"));
}

TEST_F(SyncPull, AddsAHoldingWhoseAccountArrivesInTheSamePullAndSkipsOrphansAndEmptyIds) {
  putRemoteRows("accounts", nlohmann::json::array({SyncService::accountToCloudRow(account("a1"), userId_),
                                                    SyncService::accountToCloudRow(account(""), userId_)}));
  putRemoteRows("investment_holdings",
                nlohmann::json::array({
                    SyncService::holdingToCloudRow(holding("h1", "a1", "stocks", 2, 10), userId_),
                    SyncService::holdingToCloudRow(holding("h2", "nowhere", "stocks", 1, 5), userId_),
                    SyncService::holdingToCloudRow(holding("h3", "", "stocks", 1, 5), userId_),
                }));

  // The counts are rows read, not rows stored: the empty-id account and both orphan holdings are
  // counted but never added.
  EXPECT_EQ((SyncPullResult{.remoteAccounts = 2, .remoteHoldings = 3, .remoteTransactions = 0}), pull());

  const auto accounts = await(DatabaseService::getAccounts());
  ASSERT_EQ(1u, accounts.size());
  EXPECT_EQ("a1", accounts[0].id());
  const auto holdings = await(DatabaseService::getInvestmentHoldings());
  ASSERT_EQ(1u, holdings.size());
  EXPECT_EQ("h1", holdings[0].id());
  // h2 points at an account that never arrives and h3 at none, so only h1 is stored, and a1's
  // balance of 20 reflects h1 alone.
  EXPECT_EQ(20, balanceOf("a1"));
}

TEST_F(SyncPull, SkipsSnapshotsWithoutIdOwnerOrMonthAndAddsOnlyRowsTheStoreLacks) {
  await(DatabaseService::insertAccount(account("a1")));
  await(DatabaseService::insertAccountSnapshot(
      {.id = "kept", .accountId = "a1", .month = "2024-01", .balance = 1, .currency = "EUR", .source = "manual"}));
  const auto row = [&](const std::string& id, const std::string& owner, const std::string& month) {
    return nlohmann::json{{"user_id", userId_}, {"id", id}, {"account_id", owner}, {"month", month},
                          {"balance", 99.0}, {"currency", "EUR"}, {"source", "auto"}};
  };
  putRemoteRows("account_snapshots",
                nlohmann::json::array({row("kept", "a1", "2024-01"), row("new", "a1", "2024-02"),
                                       row("", "a1", "2024-03"), row("no-owner", "", "2024-03"),
                                       row("no-month", "a1", "")}));

  // The remote "kept" row (auto, 99) differs from the local one (manual, 1) and must not replace
  // it; "new" is added, and the rows with an empty id, owner or month are dropped.
  pull();

  // The 2024-04 manual row with balance 0 is not among the remote rows; it is the store's own row
  // for a1.
  EXPECT_EQ((std::vector<std::string>{"2024-01 manual 1", "2024-02 auto 99", "2024-04 manual 0"}), accountRows("a1"));
}

TEST_F(SyncPull, NumberColumnHoldingTextFailsThePullAndLeavesTheStoreUnchanged) {
  await(DatabaseService::insertAccount(account("a1")));
  await(DatabaseService::insertTransaction(transaction("t1", "a1", 5, true)));
  push();
  putRemoteRows("accounts", SyncService::accountToCloudRow(account("a2"), userId_));
  putRemoteRows("transactions", remoteTransactions(2, "a2", userId_));
  {
    // A hosted table may hold text in the column; the local server refuses
    // to store it, so it goes in behind the server's back.
    devbackend::DevStore remote(server_.dataFile());
    // The DevStore lives in its own block, so it is destroyed before the pull starts.
    remote.transaction([&] {
      remote.execute("UPDATE transactions SET amount = CAST('12' AS BLOB) WHERE id = 't0001'");
    });
  }
  const auto before = exportWithoutTime();

  EXPECT_EQ("Cannot read transactions row t0001: amount is not a number (\"12\")",
            failureOf(SyncService::pullFromCloud(userId_)));
  // Neither a2 nor t0000, both of them readable, reaches the store: one bad row cancels everything
  // the pull would have written.
  EXPECT_EQ(before, exportWithoutTime());
}

}  // namespace
}  // namespace vandrelle
