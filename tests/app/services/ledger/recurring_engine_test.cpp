#include <gtest/gtest.h>

#include "tests/app/services/ledger/ledger_fixture.h"
#include "app/services/ledger/recurring_engine.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {
namespace {

class RecurringEngineTest : public LedgerTest {
 protected:
  RecurringEngineTest() { await(DatabaseService::insertAccount(account("a"))); }

  static RecurringTransaction series(const std::string& id, const std::string& frequency, LocalDateTime next,
                                     bool active = true) {
    return RecurringTransaction({.id = id, .accountId = "a", .amount = 25, .description = "Gym",
                                 .category = "Health", .isIncome = false, .currency = "EUR",
                                 .frequency = frequency, .nextDate = next, .isActive = active,
                                 .linkedHoldingId = std::nullopt});
  }
};

TEST_F(RecurringEngineTest, MonthlySeriesFromTheEndOfJanuaryCarriesTheClampedDay) {
  await(DatabaseService::insertRecurringTransaction(series("S", "monthly", localDate(2024, 1, 31))));

  EXPECT_EQ(3, await(DatabaseService::processRecurringTransactions()));
  const std::vector<std::string> expected = {"rt-S-2024-01-31T00:00:00.000", "rt-S-2024-02-29T00:00:00.000",
                                             "rt-S-2024-03-29T00:00:00.000"};
  EXPECT_EQ(expected, transactionIds());
  EXPECT_DOUBLE_EQ(-75, balanceOf("a"));

  const auto generated = await(DatabaseService::getTransactions()).back();
  EXPECT_EQ(localDate(2024, 1, 31), generated.date());
  EXPECT_EQ("Gym", generated.description());
  EXPECT_EQ("Health", generated.category());
  EXPECT_FALSE(generated.isIncome());
  EXPECT_FALSE(generated.isReconciled());
  EXPECT_TRUE(generated.tags().empty());
  EXPECT_FALSE(generated.metadata().has_value());

  EXPECT_EQ(0, await(DatabaseService::processRecurringTransactions()));
  EXPECT_EQ(expected, transactionIds());

  await(DatabaseService::deleteTransaction("rt-S-2024-02-29T00:00:00.000", "a"));
  EXPECT_EQ(1, await(DatabaseService::processRecurringTransactions()));
  EXPECT_EQ(expected, transactionIds());
}

TEST_F(RecurringEngineTest, OnlyActiveDueSeriesCreateTransactions) {
  await(DatabaseService::insertRecurringTransaction(series("off", "monthly", localDate(2024, 1, 1), false)));
  await(DatabaseService::insertRecurringTransaction(series("future", "monthly", localDate(2024, 5, 1))));
  EXPECT_EQ(0, await(DatabaseService::processRecurringTransactions()));
  EXPECT_TRUE(transactionIds().empty());
}

TEST_F(RecurringEngineTest, WeeklySeriesKeepsItsTimeOfDayAndStopsAtNow) {
  // Now is 15 April 2024 at 12:00: the occurrence at 09:00 that day is due.
  await(DatabaseService::insertRecurringTransaction(series("W", "weekly", localDateTime(2024, 4, 1, 9, 0))));
  EXPECT_EQ(3, await(DatabaseService::processRecurringTransactions()));
  EXPECT_EQ((std::vector<std::string>{"rt-W-2024-04-01T09:00:00.000", "rt-W-2024-04-08T09:00:00.000",
                                      "rt-W-2024-04-15T09:00:00.000"}),
            transactionIds());
}

TEST_F(RecurringEngineTest, AnEditedOccurrenceIsKeptAsEdited) {
  await(DatabaseService::insertRecurringTransaction(series("S", "monthly", localDate(2024, 4, 1))));
  EXPECT_EQ(1, await(DatabaseService::processRecurringTransactions()));
  const auto id = recurringTransactionId("S", localDate(2024, 4, 1));
  await(DatabaseService::updateTransaction(transaction(id, "a", 30, false)));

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

}  // namespace
}  // namespace vandrelle::testkit
