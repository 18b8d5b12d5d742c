/*
 * Checks that `getHistoricalPositions`, given many months at once, returns for each month exactly
 * what the separate `getHistoricalAccounts` and `getHistoricalHoldings` reads give, in the order
 * the months were passed. The shared history is built to exercise each rule of the one-month
 * reads. It has transactions before and after the requested months in two currencies, and several
 * snapshots of one holding within a single month. It also has a snapshot of a holding that is not
 * stored, and appreciating holdings without snapshots. Accounts and holdings are compared field by
 * field, with a small tolerance on balances only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/services/ledger/report_fixture.h"
#include "tests/support/scoped_time_zone.h"

namespace vandrelle::testkit {
namespace {

class HistoricalPositionsBatchTest : public ReportTest {
 protected:
  // All holdings sit in the broker account with a fixed price, cost basis and annual rate. Only
  // the asset class, units and optional acquisition date vary per call.
  static InvestmentHolding holding(const std::string& id, const std::string& assetClass, double units,
                                   std::optional<LocalDateTime> acquired = std::nullopt) {
    return InvestmentHolding({.id = id, .accountId = "broker", .symbol = "SYM" + id, .name = "Holding " + id,
                              .assetClass = assetClass, .units = units, .price = 12.5, .currency = "USD",
                              .costBasis = 800, .appreciationRate = 6, .appreciationRatePeriod = "annual",
                              .acquisitionDate = acquired});
  }

  // A store with transactions across months and currencies, a manual and an
  // automatic snapshot of one holding in one month, and an appreciating
  // holding without snapshots.
  void storeHistory() {
    // The quiet account has no transactions, so its balance must come through every month
    // unchanged.
    storeAccount("cash", "checking", 0);
    storeAccount("dollars", "savings", 0, "USD");
    storeAccount("broker", "broker", 0);
    storeAccount("quiet", "checking", 0);
    storeTransaction("salary-dec", "cash", 2000, true, localDate(2023, 12, 28));
    storeTransaction("rent-jan", "cash", 750.5, false, localDate(2024, 1, 3));
    // This is the last second of January, which must count for January and not be rewound out of
    // it.
    storeTransaction("edge-jan", "cash", 12.25, true, localDateTime(2024, 1, 31, 23, 59, 59));
    // This transaction is in USD while the account is not, so rewinding it needs a conversion.
    storeTransaction("feb-usd", "cash", 40, false, localDate(2024, 2, 10), "Food", "USD");
    storeTransaction("salary-mar", "cash", 2000, true, localDate(2024, 3, 28));
    storeTransaction("april", "cash", 99.75, false, localDate(2024, 4, 2));
    storeTransaction("savings-jan", "dollars", 300, true, localDate(2024, 1, 15), "Salary", "USD");
    storeTransaction("savings-eur", "dollars", 100, true, localDate(2024, 3, 1), "Salary", "EUR");
    // This June transaction is later than every month asked for, so it is rewound out of all of
    // them.
    storeTransaction("future", "dollars", 10, false, localDate(2024, 6, 1), "Food", "USD");
    storeTransaction("deposit", "broker", 500, true, localDate(2024, 2, 2));
    storeHolding(holding("shares", "stocks", 10));
    storeHolding(holding("bonds", "bonds", 4));
    storeHolding(holding("flat", "real_estate", 1, localDate(2023, 6, 1)));
    // February gets two automatic rows and a manual one for shares. The manual row must be chosen.
    storeSnapshot("shares", "2024-01", 8, 10, "auto");
    storeSnapshot("shares", "2024-02", 9, 11, "auto");
    storeSnapshot("shares", "2024-02", 9.5, 11.5, "manual", "USD");
    storeSnapshot("bonds", "2024-02", 4, 100, "auto");
    storeSnapshot("bonds", "2024-03", 4, 101, "manual");
    // This snapshot belongs to a holding that was never stored.
    storeSnapshot("gone", "2024-03", 1, 1, "manual");
    // The broker's live balance is set after the deposit, which is the value the rewind starts
    // from.
    setBalance("broker", 1250);
  }

  // Compares accounts field by field, in order. The month, and for balances the account id, appear
  // in any failure message.
  static void expectSameAccounts(const std::vector<Account>& expected, const std::vector<Account>& actual,
                                 const std::string& month) {
    ASSERT_EQ(expected.size(), actual.size()) << month;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Account& e = expected[i];
      const Account& a = actual[i];
      EXPECT_EQ(e.id(), a.id()) << month;
      EXPECT_EQ(e.name(), a.name()) << month;
      EXPECT_EQ(e.type(), a.type()) << month;
      // The sweep adds the same converted amounts in another order, so the
      // last bits may differ.
      EXPECT_NEAR(e.balance(), a.balance(), 1e-9) << month << " " << e.id();
      EXPECT_EQ(e.currency(), a.currency()) << month;
      EXPECT_EQ(e.institution(), a.institution()) << month;
      EXPECT_EQ(e.lastSynced(), a.lastSynced()) << month;
      EXPECT_EQ(e.assetClass(), a.assetClass()) << month;
      EXPECT_EQ(e.region(), a.region()) << month;
      EXPECT_EQ(e.countryCode(), a.countryCode()) << month;
      EXPECT_EQ(e.targetAllocationPct(), a.targetAllocationPct()) << month;
    }
  }

  static void expectSameHoldings(const std::vector<InvestmentHolding>& expected,
                                 const std::vector<InvestmentHolding>& actual, const std::string& month) {
    ASSERT_EQ(expected.size(), actual.size()) << month;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const InvestmentHolding& e = expected[i];
      const InvestmentHolding& a = actual[i];
      EXPECT_EQ(e.id(), a.id()) << month;
      EXPECT_EQ(e.accountId(), a.accountId()) << month;
      EXPECT_EQ(e.symbol(), a.symbol()) << month;
      EXPECT_EQ(e.name(), a.name()) << month;
      EXPECT_EQ(e.assetClass(), a.assetClass()) << month;
      EXPECT_EQ(e.region(), a.region()) << month;
      EXPECT_EQ(e.countryCode(), a.countryCode()) << month;
      EXPECT_EQ(e.sector(), a.sector()) << month;
      // Units and price are compared exactly, since both reads must pick the same snapshot or live
      // values.
      EXPECT_EQ(e.units(), a.units()) << month << " " << e.id();
      EXPECT_EQ(e.price(), a.price()) << month << " " << e.id();
      EXPECT_EQ(e.currency(), a.currency()) << month;
      EXPECT_EQ(e.costBasis(), a.costBasis()) << month;
      EXPECT_EQ(e.appreciationRate(), a.appreciationRate()) << month;
      EXPECT_EQ(e.appreciationRatePeriod(), a.appreciationRatePeriod()) << month;
      EXPECT_EQ(e.lastUpdated(), a.lastUpdated()) << month;
      EXPECT_EQ(e.acquisitionDate(), a.acquisitionDate()) << month;
    }
  }
};

TEST_F(HistoricalPositionsBatchTest, EveryMonthEqualsTheOneMonthReadsInTheOrderListed) {
  // UTC fixes the month boundaries, so the January edge transaction falls where the test expects.
  ScopedTimeZone utc("UTC");
  storeHistory();
  // Unsorted, the current month (April 2024) among them, one month twice
  // and one before any data.
  const std::vector<std::string> months{"2024-02", "2023-11", "2024-04", "2024-01", "2024-03", "2024-02", "2023-12"};

  const auto batch = await(DatabaseService::getHistoricalPositions(months));

  // One result per requested month, including the repeated February and the month before any data.
  ASSERT_EQ(months.size(), batch.size());
  for (std::size_t i = 0; i < months.size(); ++i) {
    const std::string& month = months[i];
    EXPECT_EQ(month, batch[i].month);
    // Each batch entry is checked against a fresh one-month read for the same text.
    expectSameAccounts(await(DatabaseService::getHistoricalAccounts(month)), batch[i].accounts, month);
    expectSameHoldings(await(DatabaseService::getHistoricalHoldings(month)), batch[i].holdings, month);
  }
  // The manual row of February wins over the automatic one.
  ASSERT_FALSE(batch[0].holdings.empty());
  EXPECT_EQ("shares", batch[0].holdings[0].id());
  // 11.5 is the price of the manual February row for shares, not the 11 of the automatic one.
  EXPECT_EQ(11.5, batch[0].holdings[0].price());
}

TEST_F(HistoricalPositionsBatchTest, AFutureMonthIsRewoundFromTheLiveBalancesToo) {
  storeHistory();
  // May 2024 is after the current month, so its balances are still rewound from the live ones, as
  // the one-month read does.
  const std::vector<std::string> months{"2024-05", "2024-03"};

  const auto batch = await(DatabaseService::getHistoricalPositions(months));

  ASSERT_EQ(2u, batch.size());
  for (std::size_t i = 0; i < months.size(); ++i)
    expectSameAccounts(await(DatabaseService::getHistoricalAccounts(months[i])), batch[i].accounts, months[i]);
}

TEST_F(HistoricalPositionsBatchTest, NoMonthsGiveNothingAndAnUnreadableMonthFails) {
  storeHistory();
  // An empty month list gives an empty result without failing.
  EXPECT_TRUE(await(DatabaseService::getHistoricalPositions({})).empty());
  for (const auto* month : {"2024-2", "2024-13", "Feb 2024", ""})
    EXPECT_THROW(await(DatabaseService::getHistoricalPositions({"2024-01", month})), std::runtime_error) << month;
}

}  // namespace
}  // namespace vandrelle::testkit
