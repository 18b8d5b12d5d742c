/*
 * Tests the one-month reads `getHistoricalHoldings` and `getHistoricalAccounts`. In the current
 * month, April 2024, both return the live rows. A past month with snapshots builds holdings from
 * the chosen snapshot, over the holding's live descriptive fields. A month without snapshots
 * projects appreciating holdings from their acquisition date to the end of the month. Accounts are
 * rewound by undoing the transactions dated after the month, converted to the account's currency.
 * A month text that is not year and month makes both reads fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/app/services/ledger/report_fixture.h"
#include "tests/support/scoped_time_zone.h"

namespace vandrelle::testkit {
namespace {

class HistoricalPositionsTest : public ReportTest {
 protected:
  // The monthly rate, the set `lastUpdated` and the region, country and sector let a test see
  // which fields a snapshot replaces and which it keeps.
  static InvestmentHolding holding(const std::string& id, const std::string& name, const std::string& assetClass,
                                   double units, std::optional<LocalDateTime> acquired = std::nullopt) {
    return InvestmentHolding({.id = id, .accountId = "broker", .symbol = "SYM" + id, .name = name,
                              .assetClass = assetClass, .region = "europe", .countryCode = "DE",
                              .sector = "tech", .units = units, .price = 9, .currency = "USD",
                              .costBasis = 1000, .appreciationRate = 10, .appreciationRatePeriod = "monthly",
                              .lastUpdated = localDate(2024, 4, 1), .acquisitionDate = acquired});
  }

  static std::vector<std::string> idsOf(const std::vector<InvestmentHolding>& holdings) {
    std::vector<std::string> ids;
    for (const auto& h : holdings) ids.push_back(h.id());
    return ids;
  }
};

TEST_F(HistoricalPositionsTest, TheCurrentMonthGivesTheLiveHoldingsAndAccounts) {
  storeAccount("broker", "broker", 0);
  storeHolding(holding("h", "Shares", "stocks", 3));
  // A snapshot in the current month is ignored, so live units 3 and price 9 come back, not 1 and
  // 1.
  storeSnapshot("h", "2024-04", 1, 1, "manual");
  setBalance("broker", 42);

  const auto holdings = await(DatabaseService::getHistoricalHoldings("2024-04"));
  ASSERT_EQ(1u, holdings.size());
  EXPECT_DOUBLE_EQ(3, holdings[0].units());
  EXPECT_DOUBLE_EQ(9, holdings[0].price());
  const auto accounts = await(DatabaseService::getHistoricalAccounts("2024-04"));
  ASSERT_EQ(1u, accounts.size());
  EXPECT_DOUBLE_EQ(42, accounts[0].balance());
}

TEST_F(HistoricalPositionsTest, ASnapshottedHoldingTakesTheLastManualSnapshotOverLiveFields) {
  storeAccount("broker", "broker", 0);
  storeHolding(holding("b", "Bonds", "bonds", 5));
  storeHolding(holding("a", "Apple", "stocks", 5));
  storeSnapshot("b", "2024-02", 1, 100, "auto", "EUR");
  storeSnapshot("a", "2024-02", 2, 150, "auto", "GBP");
  storeSnapshot("b", "2024-02", 3, 200, "manual", "EUR");
  // Among February's rows for b, the last manual one wins: units 4, price 300, CHF.
  storeSnapshot("b", "2024-02", 4, 300, "manual", "CHF");
  storeSnapshot("a", "2024-02", 9, 999, "auto", "GBP");
  // a's March snapshot is outside February and plays no part.
  storeSnapshot("a", "2024-03", 1, 1, "manual");

  const auto holdings = await(DatabaseService::getHistoricalHoldings("2024-02"));
  // In the order the holdings first appear among the month's snapshots.
  ASSERT_EQ((std::vector<std::string>{"b", "a"}), idsOf(holdings));
  const auto& bonds = holdings[0];
  EXPECT_DOUBLE_EQ(4, bonds.units());
  EXPECT_DOUBLE_EQ(300, bonds.price());
  EXPECT_EQ("CHF", bonds.currency());
  // A holding built from a snapshot has its period set to annual and `lastUpdated` cleared. The
  // fields checked next still come from the live row.
  EXPECT_EQ("annual", bonds.appreciationRatePeriod());
  EXPECT_FALSE(bonds.lastUpdated().has_value());
  EXPECT_EQ("broker", bonds.accountId());
  EXPECT_EQ("SYMb", bonds.symbol());
  EXPECT_EQ("Bonds", bonds.name());
  EXPECT_EQ("europe", bonds.region());
  EXPECT_EQ("DE", bonds.countryCode());
  EXPECT_EQ("tech", bonds.sector());
  EXPECT_DOUBLE_EQ(1000, bonds.costBasis());
  EXPECT_EQ(10.0, bonds.appreciationRate());
  // Without a manual row the first one read stays.
  EXPECT_DOUBLE_EQ(2, holdings[1].units());
  EXPECT_DOUBLE_EQ(150, holdings[1].price());
}

TEST_F(HistoricalPositionsTest, AMonthWithoutSnapshotsHasOnlyAppreciatingHoldingsAcquiredBeforeItsEnd) {
  ScopedTimeZone utc("UTC");
  storeAccount("broker", "broker", 0);
  storeHolding(holding("flat", "Flat", "real_estate", 2, localDate(2022, 3, 1)));
  // This fund has 0 units, which changes how its price is derived below.
  storeHolding(holding("fund", "Fund", "private_equity", 0, localDate(2022, 3, 1)));
  // It was acquired after February and is left out.
  storeHolding(holding("late", "Late", "real_estate", 1, localDate(2024, 3, 1)));
  // Acquired in the last second of February, it is included.
  storeHolding(holding("edge", "Edge", "real_estate", 1, localDateTime(2024, 2, 29, 23, 59, 59)));
  // It has no acquisition date and is left out.
  storeHolding(holding("undated", "Undated", "real_estate", 1));
  // Stocks are left out here even though acquired early, since only the appreciating classes
  // real_estate and private_equity appear.
  storeHolding(holding("shares", "Shares", "stocks", 1, localDate(2020, 1, 1)));

  const auto holdings = await(DatabaseService::getHistoricalHoldings("2024-02"));
  // Sorted by name, so Edge, Flat, Fund, not by id or by the order stored.
  ASSERT_EQ((std::vector<std::string>{"edge", "flat", "fund"}), idsOf(holdings));  // by name
  // A monthly rate of 10 is 120 a year; 730 days from 1 March 2022 to 29 February 2024.
  const double value = 1000 * std::pow(2.2, 730 / 365.25);
  // Flat holds 2 units, so each unit's price is half the grown value.
  EXPECT_NEAR(value / 2, holdings[1].price(), 1e-6);  // per unit
  EXPECT_DOUBLE_EQ(2, holdings[1].units());
  EXPECT_EQ("monthly", holdings[1].appreciationRatePeriod());
  // With 0 units the price carries the whole grown value.
  EXPECT_NEAR(value, holdings[2].price(), 1e-6);  // no units: the whole value
  // No time passes between acquisition and the end of the month, so Edge's price is its cost basis
  // of 1000.
  EXPECT_DOUBLE_EQ(1000, holdings[0].price());    // acquired in the last day: no growth yet
}

TEST_F(HistoricalPositionsTest, AMonthTextThatIsNotYearAndMonthFailsBothReads) {
  // Both reads must fail on a single-digit month, month 13, a slash, a month name and empty text.
  for (const auto* month : {"2024-2", "2024-13", "2024/02", "Feb 2024", ""}) {
    EXPECT_THROW(await(DatabaseService::getHistoricalHoldings(month)), std::runtime_error) << month;
    EXPECT_THROW(await(DatabaseService::getHistoricalAccounts(month)), std::runtime_error) << month;
  }
}

TEST_F(HistoricalPositionsTest, EveryAccountIsRewoundByItsLaterTransactions) {
  storeAccount("cash", "checking", 0);
  storeAccount("broker", "broker", 0);
  // The last second of February is inside the month, so this 100 stays in the February balance.
  storeTransaction("kept", "cash", 100, true, localDateTime(2024, 2, 29, 23, 59, 59));
  storeTransaction("income", "cash", 50, true, localDate(2024, 3, 1));
  storeTransaction("dollars", "cash", 20, false, localDate(2024, 3, 5), "Food", "USD");  // 18 EUR
  // The broker's live 800 minus this March deposit of 500 gives 300.
  storeTransaction("deposit", "broker", 500, true, localDate(2024, 3, 2));
  storeHolding(holding("h", "Shares", "stocks", 1));
  setBalance("broker", 800);

  const auto accounts = await(DatabaseService::getHistoricalAccounts("2024-02"));
  ASSERT_EQ(2u, accounts.size());
  EXPECT_EQ("broker", accounts[0].id());
  EXPECT_DOUBLE_EQ(300, accounts[0].balance());
  EXPECT_EQ("broker", accounts[0].type());
  EXPECT_EQ("cash", accounts[1].id());
  // Cash ends at 100: the rewind takes back March's 50 of income and adds back the 18 EUR spent in
  // USD.
  EXPECT_DOUBLE_EQ(100, accounts[1].balance());
}

}  // namespace
}  // namespace vandrelle::testkit
