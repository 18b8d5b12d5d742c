/*
 * Drives the recurring engine through DatabaseService. Each due occurrence of an active series
 * becomes a transaction with the id "rt-<series>-<ISO local time>", and a run reports how many it
 * created. Because ids are deterministic, a second run adds nothing. RecurringEngineTest covers
 * monthly day clamping, weekly time of day, edited and deleted occurrences and an autumn clock
 * change. RecurringBatchTest compares one run's rows with inserting the same transactions one at a
 * time, and checks that a failing insert leaves none of the run behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/services/ledger/holdings_fixture.h"
#include "tests/app/services/ledger/ledger_fixture.h"
#include "tests/app/services/ledger/store_rows.h"
#include "app/database/accounts_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/transactions_table.h"
#include "app/services/ledger/recurring_engine.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {
namespace {

class RecurringEngineTest : public LedgerTest {
 protected:
  // Every series built by series() books to account "a", so the account must exist before any
  // series is stored.
  RecurringEngineTest() { await(DatabaseService::insertAccount(account("a"))); }

  static RecurringTransaction series(const std::string& id, const std::string& frequency, LocalDateTime next,
                                     bool active = true) {
    // A 25 EUR expense, so each occurrence lowers the balance of "a" by 25.
    return RecurringTransaction({.id = id, .accountId = "a", .amount = 25, .description = "Gym",
                                 .category = "Health", .isIncome = false, .currency = "EUR",
                                 .frequency = frequency, .nextDate = next, .isActive = active,
                                 .linkedHoldingId = std::nullopt});
  }
};

TEST_F(RecurringEngineTest, MonthlySeriesFromTheEndOfJanuaryCarriesTheClampedDay) {
  await(DatabaseService::insertRecurringTransaction(series("S", "monthly", localDate(2024, 1, 31))));

  // Now is 15 April 2024. From 31 January the next dates are 29 February (clamped), then 29 March,
  // carrying the clamped day. 29 April is not yet due, so three occurrences are created.
  EXPECT_EQ(3, await(DatabaseService::processRecurringTransactions()));
  const std::vector<std::string> expected = {"rt-S-2024-01-31T00:00:00.000", "rt-S-2024-02-29T00:00:00.000",
                                             "rt-S-2024-03-29T00:00:00.000"};
  EXPECT_EQ(expected, transactionIds());
  // Three expenses of 25 give a balance of -75.
  EXPECT_DOUBLE_EQ(-75, balanceOf("a"));

  // In the list getTransactions returns here, back() is the 31 January occurrence, the earliest of
  // the three.
  const auto generated = await(DatabaseService::getTransactions()).back();
  EXPECT_EQ(localDate(2024, 1, 31), generated.date());
  EXPECT_EQ("Gym", generated.description());
  EXPECT_EQ("Health", generated.category());
  EXPECT_FALSE(generated.isIncome());
  EXPECT_FALSE(generated.isReconciled());
  EXPECT_TRUE(generated.tags().empty());
  EXPECT_FALSE(generated.metadata().has_value());

  // A rerun creates nothing and leaves the same ids.
  EXPECT_EQ(0, await(DatabaseService::processRecurringTransactions()));
  EXPECT_EQ(expected, transactionIds());

  // Deleting an already generated occurrence makes the next run create it again, under the same id
  // and with the same resulting id list.
  await(DatabaseService::deleteTransaction("rt-S-2024-02-29T00:00:00.000", "a"));
  EXPECT_EQ(1, await(DatabaseService::processRecurringTransactions()));
  EXPECT_EQ(expected, transactionIds());
}

TEST_F(RecurringEngineTest, OnlyActiveDueSeriesCreateTransactions) {
  await(DatabaseService::insertRecurringTransaction(series("off", "monthly", localDate(2024, 1, 1), false)));
  await(DatabaseService::insertRecurringTransaction(series("future", "monthly", localDate(2024, 5, 1))));
  // An inactive series stays silent even when its date is due, and an active one dated 1 May is
  // not due yet.
  EXPECT_EQ(0, await(DatabaseService::processRecurringTransactions()));
  EXPECT_TRUE(transactionIds().empty());
}

TEST_F(RecurringEngineTest, WeeklySeriesKeepsItsTimeOfDayAndStopsAtNow) {
  // Now is 15 April 2024 at 12:00: the occurrence at 09:00 that day is due.
  await(DatabaseService::insertRecurringTransaction(series("W", "weekly", localDateTime(2024, 4, 1, 9, 0))));
  // 1, 8 and 15 April at 09:00 are all at or before now (15 April 12:00), so three occurrences
  // keep the 09:00 time of day.
  EXPECT_EQ(3, await(DatabaseService::processRecurringTransactions()));
  EXPECT_EQ((std::vector<std::string>{"rt-W-2024-04-01T09:00:00.000", "rt-W-2024-04-08T09:00:00.000",
                                      "rt-W-2024-04-15T09:00:00.000"}),
            transactionIds());
}

TEST_F(RecurringEngineTest, AnEditedOccurrenceIsKeptAsEdited) {
  await(DatabaseService::insertRecurringTransaction(series("S", "monthly", localDate(2024, 4, 1))));
  EXPECT_EQ(1, await(DatabaseService::processRecurringTransactions()));
  const auto id = recurringTransactionId("S", localDate(2024, 4, 1));
  // The occurrence is rewritten with amount 30.
  await(DatabaseService::updateTransaction(transaction(id, "a", 30, false)));

  // The engine does not restore the edited occurrence, so the balance reflects the edited 30 and
  // not the series' 25.
  EXPECT_EQ(0, await(DatabaseService::processRecurringTransactions()));
  EXPECT_DOUBLE_EQ(-30, balanceOf("a"));
}

TEST_F(RecurringEngineTest, ASecondRunAfterAnAutumnClockChangeAddsNothing) {
  testkit::ScopedEnvironmentVariable berlin("TZ", "Europe/Berlin");
  Clock::setNowForTesting(localDateTime(2024, 11, 20, 12, 0));
  // 02:30 on 27 October 2024 occurs twice in Berlin.
  await(DatabaseService::insertRecurringTransaction(series("W", "weekly", localDateTime(2024, 10, 27, 2, 30))));

  // What the process converted last (a summer, then a winter time) must not
  // decide which 02:30 the series steps from.
  Clock::toInstant(localDateTime(2024, 7, 1, 12, 0));
  EXPECT_EQ(4, await(DatabaseService::processRecurringTransactions()));
  Clock::toInstant(localDateTime(2024, 1, 1, 12, 0));
  EXPECT_EQ(0, await(DatabaseService::processRecurringTransactions()));
  EXPECT_EQ((std::vector<std::string>{"rt-W-2024-10-27T02:30:00.000", "rt-W-2024-11-03T01:30:00.000",
                                      "rt-W-2024-11-10T01:30:00.000", "rt-W-2024-11-17T01:30:00.000"}),
            transactionIds());
}

// A run's occurrences against what one write per occurrence leaves: a
// series in another currency than its account, and a repayment linked to a
// loan whose monthly timeline the payments lower.
class RecurringBatchTest : public HoldingsTest {
 protected:
  // Two accounts and a 10000 loan at 12% acquired 10 January 2024. One series is a monthly 40 USD
  // gym expense from 5 January on "a". The other is a weekly 300 repayment from 20 February on
  // "credit", linked to the loan so its occurrences touch the loan's snapshot timeline.
  RecurringBatchTest() {
    await(DatabaseService::insertAccount(account("a")));
    await(DatabaseService::insertAccount(account("credit")));
    await(DatabaseService::insertInvestmentHolding(
        InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Car loan", .assetClass = "loan", .units = 1,
                           .price = 0, .currency = "EUR", .costBasis = 10000, .appreciationRate = 12,
                           .acquisitionDate = localDate(2024, 1, 10)})));
    await(DatabaseService::insertRecurringTransaction(RecurringTransaction(
        {.id = "gym", .accountId = "a", .amount = 40, .description = "Gym", .category = "Health",
         .isIncome = false, .currency = "USD", .frequency = "monthly", .nextDate = localDate(2024, 1, 5)})));
    await(DatabaseService::insertRecurringTransaction(RecurringTransaction(
        {.id = "pay", .accountId = "credit", .amount = 300, .description = "Instalment",
         .category = "Debt Repayment", .isIncome = false, .currency = "EUR", .frequency = "weekly",
         .nextDate = localDate(2024, 2, 20), .linkedHoldingId = std::string("loan")})));
  }

  // Snapshots are compared as sorted text without their ids, because a timeline rebuild gives the
  // same rows new ids. std::to_string prints six decimals, so tiny numeric differences still show.
  struct StoreState {
    std::vector<DriftTransaction> transactions;
    std::vector<DriftAccount> accounts;
    std::vector<DriftInvestmentHolding> holdings;
    std::vector<std::string> snapshots;  // a timeline rebuild gives its rows new ids
  };

  static StoreState state() {
    std::vector<std::string> snapshots;
    for (const auto& row : rowsOf<DriftHoldingSnapshot>())
      snapshots.push_back(row.holdingId + " " + row.month + " " + row.source + " " + std::to_string(row.units) + " " +
                          std::to_string(row.pricePerUnit) + " " + row.currency);
    std::sort(snapshots.begin(), snapshots.end());
    return {rowsOf<DriftTransaction>(), rowsOf<DriftAccount>(), rowsOf<DriftInvestmentHolding>(), snapshots};
  }

  // Fails every insert of the transaction with that id, as a store that
  // cannot take the row would.
  void refuseTransaction(const std::string& id) {
    // The trigger aborts the INSERT of that one id, which makes the engine's write fail partway
    // through a run.
    await(DatabaseService::database().run([id](SqlSession& session) {
      session.execute("CREATE TRIGGER refuse_row BEFORE INSERT ON transactions WHEN NEW.id = '" + id +
                      "' BEGIN SELECT RAISE(ABORT, 'row refused'); END");
    }));
  }
  void acceptEveryTransaction() {
    // Dropping the trigger lets the next run write every row.
    await(DatabaseService::database().run(
        [](SqlSession& session) { session.execute("DROP TRIGGER refuse_row"); }));
  }
};

TEST_F(RecurringBatchTest, OneRunLeavesTheIdsRowsAndBalancesOfOneWritePerOccurrence) {
  // The counts fit a now of 15 April 2024. The gym series falls on 5 January, February, March and
  // April (4). The repayment falls weekly from 20 February to 9 April (8), and 16 April is not yet
  // due.
  EXPECT_EQ(4 + 8, await(DatabaseService::processRecurringTransactions()));
  const StoreState batched = state();

  // Every generated transaction is deleted and then reinserted one by one in id order. The store
  // left behind must equal the batched run's transactions, balances, holdings and snapshot
  // timeline.
  const auto generated = await(DatabaseService::getTransactions());
  for (const auto& transaction : generated)
    await(DatabaseService::deleteTransaction(transaction.id(), transaction.accountId()));
  auto byId = generated;
  std::sort(byId.begin(), byId.end(), [](const auto& x, const auto& y) { return x.id() < y.id(); });
  for (const auto& transaction : byId) await(DatabaseService::insertTransaction(transaction));
  const StoreState oneByOne = state();

  EXPECT_EQ(oneByOne.transactions, batched.transactions);
  EXPECT_EQ(oneByOne.accounts, batched.accounts);
  EXPECT_EQ(oneByOne.holdings, batched.holdings);
  EXPECT_EQ(oneByOne.snapshots, batched.snapshots);
  EXPECT_EQ("rt-gym-2024-01-05T00:00:00.000", byId.front().id());
  EXPECT_LT(balanceOf("a"), 0);
  EXPECT_LT(balanceOf("credit"), 0);
}

TEST_F(RecurringBatchTest, AFailureWritesNothingOfTheRunAndTheNextRunCreatesIt) {
  const StoreState before = state();
  // 5 March is the third repayment. Refusing it must undo the earlier occurrences of the same run
  // as well, not just stop at the failure.
  refuseTransaction(recurringTransactionId("pay", localDate(2024, 3, 5)));
  EXPECT_THROW(await(DatabaseService::processRecurringTransactions()), std::exception);
  EXPECT_TRUE(transactionIds().empty());
  const StoreState after = state();
  EXPECT_EQ(before.accounts, after.accounts);
  EXPECT_EQ(before.snapshots, after.snapshots);

  acceptEveryTransaction();
  // Once inserts are accepted, the next run creates all 12 occurrences, so the failed run did not
  // advance either series. A further run finds nothing due.
  EXPECT_EQ(12, await(DatabaseService::processRecurringTransactions()));
  EXPECT_EQ(0, await(DatabaseService::processRecurringTransactions()));
}

}  // namespace
}  // namespace vandrelle::testkit
