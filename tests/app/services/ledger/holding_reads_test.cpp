/*
 * Exercises the read side of the ledger's holdings: list order, the account filter, the live watch
 * stream, field mapping on read, failure on a bad stored date, and snapshot ordering. Rows are
 * written straight through the table classes inside a database run, so only the read paths of
 * DatabaseService are under test. Each helper awaits its write, so every later read in the same
 * test sees the row.
 */
#include <gtest/gtest.h>

#include "tests/app/services/ledger/ledger_fixture.h"
#include "app/database/investment_holdings_table.h"

namespace vandrelle::testkit {
namespace {

// Helpers fill only the columns a test varies and give the rest fixed values: stocks, global, one
// unit at 2 EUR.
class HoldingReadsTest : public LedgerTest {
 protected:
  void storeHolding(const std::string& id, const std::string& accountId, const std::string& name) {
    await(DatabaseService::database().run([=](SqlSession& session) {
      InvestmentHoldingsTable::instance().insert(
          session, DriftInvestmentHolding{.id = id, .accountId = accountId, .name = name, .assetClass = "stocks",
                                          .region = "global", .units = 1, .price = 2, .currency = "EUR"});
    }));
  }
  // No holding with this holdingId needs to exist; the snapshot test stores rows for "h" and
  // "other" without storing any holding.
  void storeSnapshot(const std::string& id, const std::string& holdingId, const std::string& month) {
    await(DatabaseService::database().run([=](SqlSession& session) {
      HoldingSnapshotsTable::instance().insert(
          session, DriftHoldingSnapshot{.id = id, .holdingId = holdingId, .month = month, .units = 1,
                                        .pricePerUnit = 2, .currency = "EUR", .source = "manual"});
    }));
  }
};

// Keeps the order of the read, so comparing the result checks the sorting as well as the content.
std::vector<std::string> namesOf(const std::vector<InvestmentHolding>& holdings) {
  std::vector<std::string> names;
  for (const auto& holding : holdings) names.push_back(holding.name());
  return names;
}

TEST_F(HoldingReadsTest, HoldingsComeByNameAndTheAccountFilterKeepsOnlyItsOwn) {
  storeHolding("h1", "a", "Zinc");
  storeHolding("h2", "b", "Bonds");
  storeHolding("h3", "a", "Apple");

  // The holdings are inserted as Zinc, Bonds, Apple but read back alphabetically, so the order
  // comes from the read and not from insertion.
  EXPECT_EQ((std::vector<std::string>{"Apple", "Bonds", "Zinc"}),
            namesOf(await(DatabaseService::getInvestmentHoldings())));
  EXPECT_EQ((std::vector<std::string>{"Apple", "Zinc"}), namesOf(await(DatabaseService::getInvestmentHoldings("a"))));
  // An account with no holdings gives an empty list, not an error.
  EXPECT_TRUE(await(DatabaseService::getInvestmentHoldings("none")).empty());

  // The first emission carries the rows already stored, and a later write must push a second
  // emission.
  StreamRecorder<std::vector<InvestmentHolding>> watched(DatabaseService::watchInvestmentHoldings());
  ASSERT_TRUE(watched.waitFor(1));
  EXPECT_EQ((std::vector<std::string>{"Apple", "Bonds", "Zinc"}), namesOf(watched.last()));
  // This write goes through the table and not through DatabaseService, yet the watch still emits,
  // so the stream follows the table itself.
  storeHolding("h4", "b", "Cash");
  ASSERT_TRUE(watched.waitFor(2));
  EXPECT_EQ(4u, watched.last().size());
}

TEST_F(HoldingReadsTest, AStoredHoldingReadsBackFieldByField) {
  await(DatabaseService::database().run([](SqlSession& session) {
    InvestmentHoldingsTable::instance().insert(
        session, DriftInvestmentHolding{.id = "h", .accountId = "a", .symbol = "AAPL", .name = "Apple",
                                        .assetClass = "stocks", .region = "us", .countryCode = "US",
                                        .sector = "Tech", .units = 3, .price = 150.5, .currency = "USD",
                                        .costBasis = 400, .appreciationRate = 2.5,
                                        .lastUpdated = "2024-04-02T08:30:00.000",
                                        .acquisitionDate = "2023-11-01T00:00:00.000"});
  }));
  const auto holdings = await(DatabaseService::getInvestmentHoldings());
  ASSERT_EQ(1u, holdings.size());
  const auto& h = holdings[0];
  EXPECT_EQ("h", h.id());
  EXPECT_EQ("a", h.accountId());
  EXPECT_EQ("AAPL", h.symbol());
  EXPECT_EQ("us", h.region());
  EXPECT_EQ("US", h.countryCode());
  EXPECT_EQ("Tech", h.sector());
  EXPECT_DOUBLE_EQ(3, h.units());
  EXPECT_DOUBLE_EQ(150.5, h.price());
  EXPECT_EQ("USD", h.currency());
  EXPECT_DOUBLE_EQ(400, h.costBasis());
  EXPECT_EQ(std::optional(2.5), h.appreciationRate());
  EXPECT_EQ("annual", h.appreciationRatePeriod());  // stored as NULL
  // The stored text timestamps come back parsed, and a value at midnight compares equal to the
  // plain date.
  EXPECT_EQ(std::optional(localDateTime(2024, 4, 2, 8, 30)), h.lastUpdated());
  EXPECT_EQ(std::optional(localDate(2023, 11, 1)), h.acquisitionDate());
}

TEST_F(HoldingReadsTest, AnUnreadableStoredDateFailsTheRead) {
  await(DatabaseService::database().run([](SqlSession& session) {
    InvestmentHoldingsTable::instance().insert(
        session, DriftInvestmentHolding{.id = "h", .accountId = "a", .name = "Bad", .assetClass = "stocks",
                                        .region = "global", .currency = "EUR", .acquisitionDate = "soon"});
  }));
  // One unparseable date makes the whole read throw instead of skipping that row.
  EXPECT_THROW(await(DatabaseService::getInvestmentHoldings()), std::runtime_error);
}

TEST_F(HoldingReadsTest, SnapshotsOfAnOwnerComeLatestMonthFirst) {
  storeSnapshot("s1", "h", "2024-01");
  storeSnapshot("s2", "h", "2024-03");
  storeSnapshot("s3", "other", "2024-04");
  storeSnapshot("s4", "h", "2023-12");
  std::vector<std::string> months;
  // Only the "h" rows come back, because s3 belongs to "other", and they come newest month first;
  // "YYYY-MM" text sorts in calendar order.
  for (const auto& row : await(DatabaseService::getSnapshotsForHolding("h"))) months.push_back(row.month);
  EXPECT_EQ((std::vector<std::string>{"2024-03", "2024-01", "2023-12"}), months);

  await(DatabaseService::insertAccount(account("a")));
  const auto accountRows = await(DatabaseService::getSnapshotsForAccount("a"));
  ASSERT_EQ(1u, accountRows.size());
  EXPECT_EQ("2024-04", accountRows[0].month);
}

}  // namespace
}  // namespace vandrelle::testkit
