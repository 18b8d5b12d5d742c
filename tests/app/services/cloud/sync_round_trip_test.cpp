/*
 * Pushes a ledger, pulls it back and compares the store before and after, row by row, in the form
 * the push sends. The first test pulls into a fresh data folder. It expects every account, holding
 * and transaction back unchanged, plus every source snapshot and one new manual snapshot per
 * account and holding. The second test shows a pull leaving locally edited records alone, so the
 * following push carries the edits. storeRows turns each table into a map by id through the row
 * builders, so equality covers every sent column and ignores row order.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/services/cloud/sync_service.h"
#include "tests/app/services/cloud/sync_fixture.h"

namespace vandrelle {
namespace {

using testkit::SyncTest;

// Rows of a table in their remote form (every field of the record) by id.
using RowsById = std::map<std::string, nlohmann::json>;

// Builds each record's row with an empty user id, so rows from different stores compare equal, and
// keys it by the row's id. If two rows share an id, emplace keeps the first.
template <class Record, class Builder>
RowsById byId(const std::vector<Record>& records, Builder build) {
  RowsById rows;
  for (const auto& record : records) {
    auto row = build(record, "");
    rows.emplace(row["id"], std::move(row));
  }
  return rows;
}

// The five tables of the store, each row as the push would send it.
struct StoreRows {
  RowsById accounts;
  RowsById holdings;
  RowsById accountSnapshots;
  RowsById holdingSnapshots;
  RowsById transactions;
};

class SyncRoundTrip : public SyncTest {
 protected:
  // Reads every table of the current store, the snapshot tables through database().run and a plain
  // select, and renders each row with the same builder the push uses.
  StoreRows storeRows() {
    const auto& database = DatabaseService::database();
    return StoreRows{
        .accounts = byId(await(DatabaseService::getAccounts()), SyncService::accountToCloudRow),
        .holdings = byId(await(DatabaseService::getInvestmentHoldings()), SyncService::holdingToCloudRow),
        .accountSnapshots = byId(await(database.run([&](SqlSession& s) { return database.accountSnapshots().select(s); })),
                                 SyncService::accountSnapshotToCloudRow),
        .holdingSnapshots = byId(await(database.run([&](SqlSession& s) { return database.holdingSnapshots().select(s); })),
                                 SyncService::holdingSnapshotToCloudRow),
        .transactions = byId(await(DatabaseService::getTransactions()), SyncService::transactionToCloudRow)};
  }

  // Two accounts, three holdings (one dated, one with a monthly rate), a
  // snapshot of an earlier month for each, and transactions with every field.
  void storeLedger() {
    // a1 sets the optional account fields (institution, last sync, region, country, target
    // allocation) so their round trip is covered; a2 leaves them unset.
    await(DatabaseService::insertAccount(Account({.id = "a1",
                                                  .name = "Checking",
                                                  .type = "checking",
                                                  .currency = "EUR",
                                                  .institution = "Bank",
                                                  .lastSynced = localDateTime(2024, 4, 1, 7, 0),
                                                  .region = "europe",
                                                  .countryCode = "DE",
                                                  .targetAllocationPct = 10})));
    await(DatabaseService::insertAccount(
        Account({.id = "a2", .name = "Broker", .type = "broker", .currency = "EUR", .assetClass = "stocks"})));
    // h1 carries a cost basis and an acquisition date, h2 a monthly appreciation rate, and h3
    // neither.
    await(DatabaseService::insertInvestmentHolding(InvestmentHolding({.id = "h1",
                                                                      .accountId = "a2",
                                                                      .symbol = "VWCE",
                                                                      .name = "World",
                                                                      .assetClass = "etf",
                                                                      .sector = "mixed",
                                                                      .units = 3,
                                                                      .price = 100,
                                                                      .currency = "EUR",
                                                                      .costBasis = 250,
                                                                      .acquisitionDate = localDate(2020, 1, 10)})));
    await(DatabaseService::insertInvestmentHolding(InvestmentHolding({.id = "h2",
                                                                      .accountId = "a2",
                                                                      .name = "Flat",
                                                                      .assetClass = "real_estate",
                                                                      .units = 1,
                                                                      .price = 1000,
                                                                      .currency = "EUR",
                                                                      .appreciationRate = 0.25,
                                                                      .appreciationRatePeriod = "monthly"})));
    await(DatabaseService::insertInvestmentHolding(holding("h3", "a2", "bonds", 4, 20)));
    await(DatabaseService::insertAccountSnapshot(
        {.id = "as1", .accountId = "a1", .month = "2023-12", .balance = 40, .currency = "EUR", .source = "auto"}));
    // A pulled snapshot brings its holding to its latest row and stamps it
    // updated now, so every holding here has had a snapshot written too.
    await(DatabaseService::insertHoldingSnapshot({.id = "hs1", .holdingId = "h1", .month = "2023-06", .units = 5,
                                                  .pricePerUnit = 90, .currency = "EUR", .source = "manual"}));
    await(DatabaseService::insertHoldingSnapshot({.id = "hs2", .holdingId = "h2", .month = "2023-01", .units = 1,
                                                  .pricePerUnit = 950, .currency = "EUR", .source = "auto"}));
    await(DatabaseService::insertHoldingSnapshot({.id = "hs3", .holdingId = "h3", .month = "2023-02", .units = 4,
                                                  .pricePerUnit = 19, .currency = "EUR", .source = "auto"}));
    // t1 fills every transaction field, with milliseconds in its date and a tag that starts with a
    // space, which survives because pulled tags are split without trimming; t2 takes the helper's
    // defaults.
    await(DatabaseService::insertTransactions({
        Transaction({.id = "t1",
                     .accountId = "a1",
                     .amount = 1200,
                     .date = localDateTime(2024, 3, 1, 9, 0, 0, 125),
                     .description = "Salary",
                     .category = "Salary",
                     .isIncome = true,
                     .currency = "EUR",
                     .originalDescription = "ACME PAYROLL",
                     .metadata = nlohmann::ordered_json{{"import_source", "csv"}, {"imported_at", "2024-03-02"}},
                     .isReconciled = true,
                     .receiptPath = "/receipts/1.png",
                     .tags = {"work", " monthly"}}),
        transaction("t2", "a1", 35.5, false),
    }));
  }
};

TEST_F(SyncRoundTrip, PullIntoAnEmptyDataFolderBringsBackEveryRow) {
  storeLedger();
  const auto source = storeRows();
  EXPECT_EQ((SyncPushResult{.localAccounts = 2, .localHoldings = 3, .localTransactions = 2}), push());

  testkit::TempDataHome emptyHome;
  // The reset comes after emptyHome is in place, so the pull below fills a store that starts with
  // no rows.
  DatabaseService::resetDatabaseForTesting();
  // The pull counts equal the push counts, so every record was read back.
  EXPECT_EQ((SyncPullResult{.remoteAccounts = 2, .remoteHoldings = 3, .remoteTransactions = 2}), pull());
  const auto pulled = storeRows();

  EXPECT_EQ(source.accounts, pulled.accounts);
  EXPECT_EQ(source.holdings, pulled.holdings);
  EXPECT_EQ(source.transactions, pulled.transactions);
  // The holding at index 1 reads back with the annual period, whatever period it had locally. The
  // holdings comparison above passes anyway, because no sent column carries the period.
  EXPECT_EQ("annual", await(DatabaseService::getInvestmentHoldings())[1].appreciationRatePeriod());
  // Every source snapshot is back under its id; each inserted account and
  // holding recorded one "manual" row of its own besides.
  const struct {
    const RowsById& source;
    const RowsById& pulled;
    const char* owner;
    // The month of the one new manual row expected per owner: 2024-04 for both accounts and for h2
    // and h3, and 2020-01, h1's acquisition month, for h1.
    std::map<std::string, std::string> newRowMonths;  // owner -> month
  } snapshotCases[] = {
      {source.accountSnapshots, pulled.accountSnapshots, "account_id", {{"a1", "2024-04"}, {"a2", "2024-04"}}},
      {source.holdingSnapshots, pulled.holdingSnapshots, "holding_id",
       {{"h1", "2020-01"}, {"h2", "2024-04"}, {"h3", "2024-04"}}},
  };
  for (const auto& c : snapshotCases) {
    std::map<std::string, std::string> newRowMonths;
    for (const auto& [id, row] : c.pulled) {
      // A pulled snapshot that has a source id must equal its source row in every column.
      if (const auto found = c.source.find(id); found != c.source.end()) {
        EXPECT_EQ(found->second, row) << id;
      } else {
        EXPECT_EQ("manual", row["source"]) << id;
        // emplace fails on a second new row for the same owner, which this expectation reports.
        EXPECT_TRUE(newRowMonths.emplace(row[c.owner], row["month"]).second) << "two new rows of " << row[c.owner];
      }
    }
    EXPECT_EQ(c.newRowMonths, newRowMonths) << c.owner;
    // Source rows plus one new row per owner account for every pulled row, so nothing else was
    // added.
    EXPECT_EQ(c.source.size() + c.newRowMonths.size(), c.pulled.size()) << c.owner;
  }
  // emptyHome is destroyed only when the body ends, so this reset runs while that folder still
  // exists.
  DatabaseService::resetDatabaseForTesting();
}

// A pull after an earlier push finds this device's rows as they were
// pushed; it adds what the store lacks and leaves the edited rows alone.
TEST_F(SyncRoundTrip, LocalEditsMadeAfterAPushSurviveTheNextPullAndPush) {
  await(DatabaseService::insertAccount(account("a1", "EUR", 0, "Checking")));
  await(DatabaseService::insertTransaction(transaction("t1", "a1", 10, true)));
  push();
  // Both records change after the push, so the remote copies now differ from the local ones.
  await(DatabaseService::updateAccount(account("a1", "EUR", 10, "Renamed")));
  await(DatabaseService::updateTransaction(transaction("t1", "a1", 25, true)));

  // The pull finds a1 and t1 already in the store and leaves them as edited.
  pull();
  push();

  EXPECT_EQ("Renamed", await(DatabaseService::getAccounts())[0].name());
  EXPECT_EQ(25, await(DatabaseService::getTransactions())[0].amount());
  EXPECT_EQ("Renamed", remoteRows("accounts")[0]["name"]);
  // The second push replaced the remote rows with the edits, the upsert matching them by id.
  EXPECT_EQ(25.0, remoteRows("transactions")[0]["amount"]);
}

}  // namespace
}  // namespace vandrelle
