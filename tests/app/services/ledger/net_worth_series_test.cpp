/*
 * Tests getMonthlyCashFlow, read through netWorthOf as (month, value) pairs. Past months are
 * rebuilt in the base currency from transactions, holding snapshots and appreciation, while the
 * current month, April 2024, is the live sum of account balances. The first month comes from the
 * earliest data in the whole store; filters by account id or account types only choose which
 * accounts are summed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/app/services/ledger/report_fixture.h"
#include "tests/support/scoped_time_zone.h"

namespace vandrelle::testkit {
namespace {

using Series = std::vector<std::pair<std::string, double>>;

class NetWorthSeriesTest : public ReportTest {
 protected:
  Series series(const std::optional<std::string>& accountId = std::nullopt,
                const std::vector<std::string>& accountTypes = {}) {
    return netWorthOf(await(DatabaseService::getMonthlyCashFlow(accountId, accountTypes)));
  }

  // A holding of one unit whose price equals its cost basis; `rate` is a percentage and `period`
  // is "annual" or "monthly".
  static InvestmentHolding holding(const std::string& id, const std::string& accountId, const std::string& assetClass,
                                   std::optional<LocalDateTime> acquired = std::nullopt, double costBasis = 0,
                                   std::optional<double> rate = std::nullopt, const std::string& period = "annual") {
    return InvestmentHolding({.id = id, .accountId = accountId, .symbol = "", .name = "Holding " + id,
                              .assetClass = assetClass, .units = 1, .price = costBasis, .currency = "EUR",
                              .costBasis = costBasis, .appreciationRate = rate, .appreciationRatePeriod = period,
                              .acquisitionDate = acquired});
  }

  // Sizes are asserted first so the loop never indexes past `actual`; values may differ by up to
  // 1e-6.
  void expectSeries(const Series& expected, const Series& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(expected[i].first, actual[i].first);
      EXPECT_NEAR(expected[i].second, actual[i].second, 1e-6) << expected[i].first;
    }
  }
};

TEST_F(NetWorthSeriesTest, AStoreWithoutDataGivesTheCurrentMonthAtTheLiveBalance) {
  // Only the current month, at the live 100 USD converted at 0.9, giving 90 EUR.
  storeAccount("a", "checking", 100, "USD");

  const auto rows = await(DatabaseService::getMonthlyCashFlow());
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(R"({"month":"2024-04","netWorth":90.0})", rows[0].dump());
}

TEST_F(NetWorthSeriesTest, NoAccountOrAFilterThatMatchesNoneGivesAnEmptySeries) {
  EXPECT_TRUE(series().empty());
  storeAccount("a", "checking", 10);
  storeTransaction("t", "a", 10, true, localDate(2024, 1, 5));
  EXPECT_TRUE(series("nobody").empty());
  // Type names match exactly: "Checking" is not "checking", and no account has the broker type.
  EXPECT_TRUE(series(std::nullopt, {"Checking", "broker"}).empty());
  // An empty type list means no type filter: January to April.
  EXPECT_EQ(4u, series(std::nullopt, {}).size());
  EXPECT_EQ(4u, series("a", {"checking"}).size());
}

TEST_F(NetWorthSeriesTest, TheFirstMonthIsTheEarlierOfTheFirstTransactionAndTheFirstSnapshotOfTheWholeStore) {
  storeAccount("cash", "checking", 0);
  storeAccount("broker", "broker", 0);
  storeTransaction("t", "cash", 40, true, localDate(2024, 1, 10));
  storeHolding(holding("h", "broker", "stocks"));
  storeSnapshot("h", "2023-11", 2, 50, "manual");
  // November is 2 units at 50, giving 100; April's live sum is the 40 in cash plus this 75, giving
  // 115.
  setBalance("broker", 75);

  // December: the holding has no snapshot and does not appreciate.
  expectSeries({{"2023-11", 100}, {"2023-12", 0}, {"2024-01", 40}, {"2024-02", 40}, {"2024-03", 40},
                {"2024-04", 115}},
               series());
  // A filter does not move the first month.
  expectSeries({{"2023-11", 0}, {"2023-12", 0}, {"2024-01", 40}, {"2024-02", 40}, {"2024-03", 40}, {"2024-04", 40}},
               series("cash"));
}

TEST_F(NetWorthSeriesTest, DataDatedAfterTheCurrentMonthGivesOneRow) {
  storeAccount("a", "checking", 0);
  storeTransaction("t", "a", 25, true, localDate(2024, 9, 1));
  // With data only after now, the series starts and ends at April.
  expectSeries({{"2024-04", 25}}, series());
}

TEST_F(NetWorthSeriesTest, PastMonthsRewindTheBalanceAndTheLastSecondOfAMonthStaysInIt) {
  storeAccount("a", "checking", 0);
  storeTransaction("last-second", "a", 100, true, localDateTime(2024, 1, 31, 23, 59, 59));
  storeTransaction("next-midnight", "a", 50, true, localDate(2024, 2, 1));
  storeTransaction("spent", "a", 30, false, localDate(2024, 3, 10));
  storeTransaction("dollars", "a", 10, true, localDate(2024, 4, 2), "Food", "USD");  // 9 EUR

  // Each past month rewinds from the live 129 (100 + 50 − 30 + 10 USD at 0.9). March drops the
  // April 9, February adds back the 30 spent, and January drops the 50 from midnight on 1
  // February.
  expectSeries({{"2024-01", 100}, {"2024-02", 150}, {"2024-03", 120}, {"2024-04", 129}}, series());
}

TEST_F(NetWorthSeriesTest, PastMonthsAreInTheBaseCurrencyAndTheCurrentMonthIsTheLiveSum) {
  // April's 660 is 110 from the euros account plus 550 from the broker's 500 EUR; the 1000 USD
  // April snapshot plays no part.
  useBaseCurrency("USD");
  storeAccount("euros", "savings", 0);
  storeTransaction("t", "euros", 100, true, localDate(2024, 3, 1));
  storeAccount("broker", "broker", 0);
  storeHolding(holding("h", "broker", "stocks"));
  storeSnapshot("h", "2024-03", 1, 20, "manual", "USD");
  storeSnapshot("h", "2024-04", 1, 1000, "manual", "USD");
  setBalance("broker", 500);  // in euros

  // March: 100 EUR at 1.1 and the 20 USD snapshot; April: the live balances only.
  expectSeries({{"2024-03", 130}, {"2024-04", 660}}, series());
}

TEST_F(NetWorthSeriesTest, AManualSnapshotWinsOverAnAutomaticOneAndLiabilitiesAreSubtracted) {
  storeAccount("broker", "broker", 0);
  storeAccount("loans", "line_of_credit", 0);
  storeHolding(holding("h", "broker", "stocks"));
  storeHolding(holding("debt", "loans", "mortgage"));
  storeSnapshot("h", "2024-02", 1, 100, "auto");
  storeSnapshot("h", "2024-02", 1, 200, "manual");
  storeSnapshot("h", "2024-02", 1, 300, "manual");
  storeSnapshot("h", "2024-03", 1, 400, "auto");
  storeSnapshot("h", "2024-03", 1, 500, "auto");
  storeSnapshot("debt", "2024-03", 1, 150, "manual");

  // February takes the first manual snapshot, 200. March has only automatic ones, so its first,
  // 400, minus the 150 debt gives 250.
  expectSeries({{"2024-02", 200}, {"2024-03", 250}, {"2024-04", 0}}, series());
}

TEST_F(NetWorthSeriesTest, AnAppreciatingHoldingWithoutASnapshotGrowsFromItsCost) {
  ScopedTimeZone utc("UTC");  // days of elapsed time: no daylight-saving hour in between
  storeAccount("cash", "checking", 0);
  storeTransaction("t", "cash", 1, true, localDate(2024, 1, 5));
  storeAccount("house", "equity", 0);
  // 730 days before 00:00 on 29 February 2024, the last day of February.
  storeHolding(holding("annual", "house", "real_estate", localDate(2022, 3, 1), 100000, 5));
  storeAccount("stake", "equity", 0);
  storeHolding(holding("monthly", "stake", "PRIVATE_EQUITY", localDate(2022, 3, 1), 1000, 5, "monthly"));
  storeAccount("late", "equity", 0);
  storeHolding(holding("late", "late", "real_estate", localDate(2024, 3, 10), 500, 10));
  storeAccount("undated", "equity", 0);
  storeHolding(holding("undated", "undated", "real_estate", std::nullopt, 700, 5));
  storeAccount("plain", "broker", 0);
  storeHolding(holding("plain", "plain", "stocks", localDate(2020, 1, 1), 900, 5));

  const double february = 100000 * std::pow(1.05, 730 / 365.25);
  EXPECT_NEAR(february, series("house")[1].second, 1e-6);
  // A monthly rate is scaled by twelve without compounding: 5 × 12 = 60%, so the factor is 1.60.
  // The upper-case PRIVATE_EQUITY class still appreciates.
  EXPECT_NEAR(1000 * std::pow(1.60, 730 / 365.25), series("stake")[1].second, 1e-6);
  // Acquired on 10 March: nothing before March, 21 days of growth in March.
  expectSeries({{"2024-01", 0}, {"2024-02", 0}, {"2024-03", 500 * std::pow(1.10, 21 / 365.25)}, {"2024-04", 0}},
               series("late"));
  // No acquisition date means no growth, and the stocks holding does not appreciate despite its
  // rate; April is the live balance of 0.
  expectSeries({{"2024-01", 0}, {"2024-02", 0}, {"2024-03", 0}, {"2024-04", 0}}, series("undated"));
  expectSeries({{"2024-01", 0}, {"2024-02", 0}, {"2024-03", 0}, {"2024-04", 0}}, series("plain"));
}

TEST_F(NetWorthSeriesTest, ASnapshotReplacesTheAppreciationValueOfItsMonth) {
  storeAccount("house", "equity", 0);
  storeHolding(holding("h", "house", "real_estate", localDate(2023, 1, 1), 1000, 0));
  storeSnapshot("h", "2024-02", 1, 1500, "auto");

  // The rate is 0, so without a snapshot the value stays at the 1000 cost; the series starts at
  // the February snapshot, not at the 2023 acquisition.
  expectSeries({{"2024-02", 1500}, {"2024-03", 1000}, {"2024-04", 0}}, series());
}

TEST_F(NetWorthSeriesTest, AnAccountWithHoldingsCountsOnlyThroughThem) {
  storeAccount("broker", "broker", 0);
  storeTransaction("deposit", "broker", 5000, true, localDate(2024, 2, 1));
  storeHolding(holding("h", "broker", "stocks"));
  storeSnapshot("h", "2024-03", 10, 30, "manual");

  // The 5000 deposit counts only in April's live balance; March is 10 units at 30, and February,
  // with no snapshot, is 0.
  expectSeries({{"2024-02", 0}, {"2024-03", 300}, {"2024-04", 5000}}, series());
}

TEST_F(NetWorthSeriesTest, AnUnreadableEarliestDateFailsTheSeries) {
  storeAccount("a", "checking", 0);
  await(DatabaseService::database().run([](SqlSession& session) {
    session.execute("INSERT INTO transactions (id, account_id, amount, date, description, category, is_income, "
                    "currency) VALUES ('bad', 'a', 1, '2023-13-45', 'x', 'Food', 1, 'EUR')");
  }));
  // The malformed earliest date ('2023-13-45') makes the series throw rather than pick another
  // start.
  EXPECT_THROW(await(DatabaseService::getMonthlyCashFlow()), std::runtime_error);
}

}  // namespace
}  // namespace vandrelle::testkit
