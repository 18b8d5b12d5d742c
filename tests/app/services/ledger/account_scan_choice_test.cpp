/*
 * Checks that accountScanFor chooses a whole-table scan for an account holding most transaction
 * rows and an index scan otherwise. Either way, the stored balance must equal the rows' signed sum
 * added one by one in rowid order, compared exactly. Amounts are random between 0.01 and 1e6, so a
 * different order of addition could change the last bits. A second test opens a fresh store in the
 * same process and checks that counts seen by the first store are not reused.
 */
#include "app/services/ledger/account_scan_choice.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

class AccountScanChoiceTest : public LedgerTest {
 protected:
  // Runs the choice on the store's own connection.
  AccountScan scanOf(const std::string& accountId) {
    return await(
        DatabaseService::database().run([accountId](SqlSession& session) { return accountScanFor(session, accountId); }));
  }

  // The rule's sum added up in rowid order, one row after the other: the
  // order both ways of reading visit the rows in.
  double sumInRowidOrder(const std::string& accountId) {
    return await(DatabaseService::database().run([accountId](SqlSession& session) {
      double sum = 0;
      session.forEach("SELECT amount, is_income FROM transactions WHERE account_id = ? ORDER BY rowid", {accountId},
                      [&](const SqlRow& row) {
                        // Income rows add their amount; all others subtract it.
                        sum += row.integer("is_income") != 0 ? row.real("amount") : -row.real("amount");
                      });
      return sum;
    }));
  }

  // `count` rows with amounts whose sum depends on the order they are added in.
  std::vector<Transaction> rowsOf(const std::string& prefix, const std::string& accountId, int count) {
    std::vector<Transaction> rows;
    for (int i = 0; i < count; ++i)
      rows.push_back(transaction(prefix + std::to_string(i), accountId, amounts_(random_), random_() % 3 == 0));
    return rows;
  }

  void expectBalancesAreTheRowidOrderSums(const char* stage) {
    for (const char* accountId : {"large", "small"})
      EXPECT_EQ(sumInRowidOrder(accountId), balanceOf(accountId)) << accountId << ", " << stage;
  }

  // A fixed seed keeps the rows, and so the sums, the same on every run.
  std::mt19937 random_{11};
  std::uniform_real_distribution<double> amounts_{0.01, 1e6};
};

TEST_F(AccountScanChoiceTest, AnAccountHoldingMostRowsIsSummedOverTheTableToTheSameBalance) {
  await(DatabaseService::insertAccount(account("large")));
  await(DatabaseService::insertAccount(account("small")));
  await(DatabaseService::insertAccount(account("rest")));
  // With no rows summed yet, the index scan is chosen.
  EXPECT_EQ(AccountScan::throughIndex, scanOf("large")) << "never summed yet";

  auto rows = rowsOf("l", "large", 400);
  for (auto& row : rowsOf("s", "small", 40)) rows.push_back(std::move(row));
  for (auto& row : rowsOf("r", "rest", 160)) rows.push_back(std::move(row));
  // Shuffling interleaves the accounts' rowids, so a whole-table scan must skip other accounts'
  // rows.
  std::shuffle(rows.begin(), rows.end(), random_);
  await(DatabaseService::insertTransactions(rows));
  // 400 of 600 rows belong to large, so it takes the table scan; small has only 40.
  EXPECT_EQ(AccountScan::wholeTable, scanOf("large"));
  EXPECT_EQ(AccountScan::throughIndex, scanOf("small"));
  expectBalancesAreTheRowidOrderSums("after the import");

  for (int i = 0; i < 5; ++i) {
    await(DatabaseService::insertTransaction(rowsOf("late-l" + std::to_string(i), "large", 1).front()));
    await(DatabaseService::insertTransaction(rowsOf("late-s" + std::to_string(i), "small", 1).front()));
  }
  expectBalancesAreTheRowidOrderSums("after single writes");

  // Most of the large account's rows move to the small one: the count the
  // large account's last sum saw is stale when its move is recomputed.
  std::vector<Transaction> moved;
  // Reusing the ids l0 to l359 moves those rows to small. large drops from 405 rows to 45, and
  // small rises to 405 of 610.
  for (int i = 0; i < 360; ++i) moved.push_back(transaction("l" + std::to_string(i), "small", 1.5 + i, i % 2 == 0));
  await(DatabaseService::insertTransactions(moved));
  expectBalancesAreTheRowidOrderSums("after the move");
  // The two choices swap after the move.
  EXPECT_EQ(AccountScan::throughIndex, scanOf("large"));
  EXPECT_EQ(AccountScan::wholeTable, scanOf("small"));
}

TEST_F(AccountScanChoiceTest, AnotherStoreOfTheProcessNeverLeansOnTheFirstStoresCounts) {
  await(DatabaseService::insertAccount(account("large")));
  await(DatabaseService::insertTransactions(rowsOf("l", "large", 300)));
  ASSERT_EQ(AccountScan::wholeTable, scanOf("large"));

  // A second temporary data home and a reset database, so the next writes go to a new store.
  TempDataHome second;
  DatabaseService::resetDatabaseForTesting();
  await(DatabaseService::insertAccount(account("large")));
  await(DatabaseService::insertAccount(account("rest")));
  await(DatabaseService::insertTransactions(rowsOf("r", "rest", 300)));
  // Here rest holds all 300 rows and large none, so large must take the index scan even though the
  // first store saw it holding most rows.
  EXPECT_EQ(AccountScan::throughIndex, scanOf("large")) << "an account this store never summed";
  DatabaseService::resetDatabaseForTesting();
}

}  // namespace
}  // namespace vandrelle::testkit
