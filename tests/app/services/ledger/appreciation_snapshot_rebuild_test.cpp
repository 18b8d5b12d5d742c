/*
 * Checks rebuildAppreciationSnapshots on a loan holding that has two hand-entered snapshots. A
 * rebuild from a new start date replaces every row with a monthly series up to the fixed April
 * "now", and updates the holding's cost basis, price and rate period and the account balance. When
 * the snapshot inserts fail, every old snapshot and the holding stay as they were, and the task
 * fails with the insert's error text.
 */
#include <gtest/gtest.h>

#include "tests/app/services/ledger/holdings_fixture.h"

namespace vandrelle::testkit {
namespace {

// A loan bought in February 2024 (two months before the fixed April "now")
// with two hand-entered rows the rebuild must replace.
class AppreciationSnapshotRebuildTest : public HoldingsTest {
 protected:
  void SetUp() override {
    await(DatabaseService::insertAccount(account("credit")));
    storeHolding(InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Car loan", .assetClass = "loan",
                                    .units = 1, .price = 9000, .currency = "EUR", .costBasis = 9000,
                                    .appreciationRate = 12, .acquisitionDate = localDate(2024, 3, 1)}));
    storeHoldingSnapshot("loan", "2023-11", 8000, "manual");
    storeHoldingSnapshot("loan", "2024-03", 9000, "manual");
  }

  // Makes every insert into the snapshot table fail, as a full disk would
  // fail the write, on the store's own connection.
  void failSnapshotInserts() {
    await(DatabaseService::database().run([](SqlSession& session) {
      // A temp trigger exists only on this connection, and it aborts every snapshot insert with
      // the given message.
      session.execute(
          "CREATE TEMP TRIGGER snapshot_insert_fails BEFORE INSERT ON main.holding_snapshots "
          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }));
  }
};

TEST_F(AppreciationSnapshotRebuildTest, ReplacesEveryRowHandEnteredOnesIncluded) {
  // Start 2024-02-10, value 10000 EUR, rate 12.
  await(DatabaseService::rebuildAppreciationSnapshots("loan", localDate(2024, 2, 10), "EUR", 10000, 12));

  // The series grows 1% a month: 10000 in February, 10000 × 1.01 = 10100 in March, 10100 × 1.01 =
  // 10201 in April.
  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 10000", "2024-03 auto 10100", "2024-04 auto 10201"}),
            holdingRows("loan"));
  const auto stored = storedHolding("loan");
  EXPECT_DOUBLE_EQ(10000, stored.costBasis());
  EXPECT_DOUBLE_EQ(10201, stored.price());
  EXPECT_EQ("annual", stored.appreciationRatePeriod());
  // A loan counts against its account, so the balance is minus the latest value.
  EXPECT_NEAR(-10201, balanceOf("credit"), 1e-9);
}

TEST_F(AppreciationSnapshotRebuildTest, AFailedRebuildKeepsEveryOldSnapshotAndTheHolding) {
  const auto before = await(DatabaseService::getSnapshotsForHolding("loan"));
  failSnapshotInserts();

  EXPECT_EQ("database or disk is full",
            errorOf(DatabaseService::rebuildAppreciationSnapshots("loan", localDate(2024, 2, 10), "EUR", 10000, 12)));

  const auto after = await(DatabaseService::getSnapshotsForHolding("loan"));
  ASSERT_EQ(before.size(), after.size());
  // The same ids show that the old rows were never rewritten.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].id, after[i].id);
  EXPECT_EQ((std::vector<std::string>{"2023-11 manual 8000", "2024-03 manual 9000"}), holdingRows("loan"));
  EXPECT_DOUBLE_EQ(9000, storedHolding("loan").costBasis());
}

}  // namespace
}  // namespace vandrelle::testkit
