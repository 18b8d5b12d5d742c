/*
 * Checks what deleting one snapshot row does to the rows around it and to the stored values. For a
 * holding, removing a manual row regenerates the automatic rows up to the next manual row,
 * removing the last manual row drops the automatic rows of later months, and removing an automatic
 * row syncs the holding to the latest row left. For an account, removal takes the row and the
 * later automatic rows, but leaves gaps unfilled and the balance unchanged. Rows are found by
 * month and source with idOf, then deleted by id.
 */
#include <gtest/gtest.h>

#include "tests/app/services/ledger/holdings_fixture.h"

namespace vandrelle::testkit {
namespace {

class SnapshotDeletionTest : public HoldingsTest {
 protected:
  // Assumes exactly one matching row exists; the table name is pasted into the SQL, so only the
  // two snapshot table names are passed.
  std::string idOf(const std::string& table, const std::string& month, const std::string& source) {
    return await(DatabaseService::database().run([=](SqlSession& session) {
      return session.queryOne("SELECT id FROM " + table + " WHERE month = ? AND source = ?", {month, source})
          ->text("id");
    }));
  }
};

TEST_F(SnapshotDeletionTest, DeletingAMiddleManualHoldingRowRegeneratesUpToTheNextManualRow) {
  await(DatabaseService::insertAccount(account("a")));
  storeHolding(holding("h", "a", "cash", 2, 1));
  for (const auto& [month, price] : {std::pair{"2023-11", 10.0}, {"2024-01", 20.0}, {"2024-03", 30.0}})
    storeHoldingSnapshot("h", month, price, "manual", 2);
  await(DatabaseService::fillSnapshotGaps());
  ASSERT_EQ((std::vector<std::string>{"2023-11 manual 10", "2023-12 auto 10", "2024-01 manual 20", "2024-02 auto 20",
                                      "2024-03 manual 30", "2024-04 auto 30"}),
            holdingRows("h"));

  // The rows for December to February are now regenerated from November's 10, and the March manual
  // row stops the regeneration.
  await(DatabaseService::deleteHoldingSnapshot(idOf("holding_snapshots", "2024-01", "manual")));
  EXPECT_EQ((std::vector<std::string>{"2023-11 manual 10", "2023-12 auto 10", "2024-01 auto 10", "2024-02 auto 10",
                                      "2024-03 manual 30", "2024-04 auto 30"}),
            holdingRows("h"));
  // The balance follows the latest row: 2 units at 30 gives 60.
  EXPECT_NEAR(60, balanceOf("a"), 1e-9);

  await(DatabaseService::deleteHoldingSnapshot(idOf("holding_snapshots", "2024-03", "manual")));
  // With March gone, the November value runs all the way to April, so there are still six rows and
  // 2 × 10 = 20 is the balance.
  EXPECT_EQ("2024-04 auto 10", holdingRows("h").back());
  EXPECT_EQ(6u, holdingRows("h").size());
  EXPECT_NEAR(20, balanceOf("a"), 1e-9);
}

// An automatic row in the same month as the removed manual row stays; only the February and April
// rows go.
TEST_F(SnapshotDeletionTest, DeletingTheLastManualRowTakesEveryLaterAutomaticRow) {
  storeHoldingSnapshot("h", "2024-01", 1, "manual");
  storeHoldingSnapshot("h", "2024-01", 2, "auto");
  storeHoldingSnapshot("h", "2024-02", 3, "auto");
  storeHoldingSnapshot("h", "2024-04", 4, "auto");
  // No holding "h": the removal alone, gap filling finds nothing to do.
  await(DatabaseService::deleteHoldingSnapshot(idOf("holding_snapshots", "2024-01", "manual")));
  EXPECT_EQ((std::vector<std::string>{"2024-01 auto 2"}), holdingRows("h"));
}

TEST_F(SnapshotDeletionTest, DeletingAnAutomaticHoldingRowSyncsTheHoldingToWhatRemains) {
  await(DatabaseService::insertAccount(account("a")));
  storeHolding(holding("h", "a", "cash", 1, 1));
  storeHoldingSnapshot("h", "2024-02", 5, "manual", 2);
  storeHoldingSnapshot("h", "2024-03", 6, "auto", 3, "USD");
  storeHoldingSnapshot("h", "2024-04", 7, "auto", 4);

  await(DatabaseService::deleteHoldingSnapshot(idOf("holding_snapshots", "2024-04", "auto")));
  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 5", "2024-03 auto 6"}), holdingRows("h"));
  const auto stored = storedHolding("h");
  EXPECT_DOUBLE_EQ(3, stored.units());
  EXPECT_DOUBLE_EQ(6, stored.price());
  EXPECT_EQ("USD", stored.currency());
  // The remaining March row supplies 3 units, price 6 and USD, and the balance converts 3 × 6 with
  // a factor of 0.9.
  EXPECT_NEAR(3 * 6 * 0.9, balanceOf("a"), 1e-9);
}

TEST_F(SnapshotDeletionTest, DeletingAccountRowsLeavesTheGapAndTheBalance) {
  await(DatabaseService::insertAccount(account("a", "EUR", 80)));  // a manual row for April
  storeAccountSnapshot("a", "2024-01", 10, "manual");
  storeAccountSnapshot("a", "2024-02", 10, "auto");
  storeAccountSnapshot("a", "2024-03", 10, "auto");

  // The February gap stays empty: account rows are not regenerated on deletion.
  await(DatabaseService::deleteAccountSnapshot(idOf("account_snapshots", "2024-02", "auto")));
  EXPECT_EQ((std::vector<std::string>{"2024-01 manual 10", "2024-03 auto 10", "2024-04 manual 80"}), accountRows("a"));

  await(DatabaseService::deleteAccountSnapshot(idOf("account_snapshots", "2024-01", "manual")));
  // Removing the January manual row also takes the March automatic row; the April row from
  // insertAccount stays and so does the balance of 80.
  EXPECT_EQ((std::vector<std::string>{"2024-04 manual 80"}), accountRows("a"));
  EXPECT_DOUBLE_EQ(80, balanceOf("a"));
  // Unknown ids pass without an error from either call.
  await(DatabaseService::deleteAccountSnapshot("unknown"));
  await(DatabaseService::deleteHoldingSnapshot("unknown"));
}

}  // namespace
}  // namespace vandrelle::testkit
