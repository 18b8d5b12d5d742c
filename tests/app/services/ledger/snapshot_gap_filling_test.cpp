/*
 * Checks DatabaseService::fillSnapshotGaps, which writes automatic monthly rows around manual
 * snapshot rows and keeps holdings in step with them. Account rows carry the last manual balance
 * forward and never change the stored balance. Holding rows grow by an appreciation rate, take
 * month-end prices from the price cache or the price service, or are rebuilt when the holding has
 * a linked transaction. Unless a test moves the month with nowIn, rows run up to April 2024. Some
 * errors are logged while the run goes on; others stop it and keep what it had already written.
 */
#include <gtest/gtest.h>

#include "tests/app/services/ledger/holdings_fixture.h"
#include "app/database/accounts_table.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle::testkit {
namespace {

class SnapshotGapFillingTest : public HoldingsTest {
 protected:
  // The account row alone, without the snapshot insertAccount adds.
  void storeAccount(const std::string& id, double balance = 0) {
    // Going through the table directly skips the manual snapshot row that insertAccount would add,
    // so each case starts with only the rows it stores.
    await(DatabaseService::database().run([companion = createAccountCompanion(account(id, "EUR", balance))](
                                              SqlSession& session) {
      AccountsTable::instance().insert(session, companion);
    }));
  }
  // The 15th keeps the clock inside the chosen month.
  void nowIn(int year, unsigned month) { Clock::setNowForTesting(localDate(year, month, 15)); }
  // Without an id the run covers every account and holding; with one it covers only that holding,
  // as OneHoldingRunLeavesAccountsAndOtherHoldingsAlone checks.
  void fill(const std::optional<std::string>& holdingId = std::nullopt) {
    await(DatabaseService::fillSnapshotGaps(holdingId));
  }
};

TEST_F(SnapshotGapFillingTest, AccountRowsFillBetweenAndAfterTheManualMonths) {
  struct Row {
    const char* month;
    double balance;
    const char* source;
  };
  struct Case {
    const char* name;
    std::vector<Row> stored;
    int currentMonth;  // of 2024
    std::vector<std::string> rows;
  };
  // Between and after: the gaps take the earlier manual value, up to the current month. Same
  // months: no gap, and both February manual rows stay. Future manual month: filling reaches June
  // although now is April. Stale: the old automatic 7 and 9 are dropped, February's included, and
  // March is remade from February's 50. Only automatic rows: with no manual row nothing changes.
  const std::vector<Case> cases{
      {"between and after",
       {{"2024-01", 100, "manual"}, {"2024-04", 250, "manual"}},
       6,
       {"2024-01 manual 100", "2024-02 auto 100", "2024-03 auto 100", "2024-04 manual 250", "2024-05 auto 250",
        "2024-06 auto 250"}},
      {"consecutive and same months give none",
       {{"2024-01", 100, "manual"}, {"2024-02", 200, "manual"}, {"2024-02", 300, "manual"}},
       2,
       {"2024-01 manual 100", "2024-02 manual 200", "2024-02 manual 300"}},
      {"a last manual month in the future ends the rows",
       {{"2024-01", 100, "manual"}, {"2024-06", 300, "manual"}},
       4,
       {"2024-01 manual 100", "2024-02 auto 100", "2024-03 auto 100", "2024-04 auto 100", "2024-05 auto 100",
        "2024-06 manual 300"}},
      {"stale automatic rows are replaced, also in manual months",
       {{"2024-02", 7, "auto"}, {"2024-01", 100, "manual"}, {"2024-03", 9, "auto"}, {"2024-02", 50, "manual"}},
       3,
       {"2024-01 manual 100", "2024-02 manual 50", "2024-03 auto 50"}},
      {"only automatic rows stay as they are",
       {{"2023-01", 7, "auto"}, {"2023-05", 9, "auto"}},
       4,
       {"2023-01 auto 7", "2023-05 auto 9"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    // A separate account per case, so the rows of one case cannot affect the next.
    const std::string id = "account-" + std::to_string(i);
    storeAccount(id, 42);
    for (const auto& row : c.stored) storeAccountSnapshot(id, row.month, row.balance, row.source);
    nowIn(2024, c.currentMonth);
    fill();
    EXPECT_EQ(c.rows, accountRows(id));
    // Every account starts at 42, and filling must leave that balance as it is.
    EXPECT_DOUBLE_EQ(42, balanceOf(id));
  }
}

TEST_F(SnapshotGapFillingTest, GeneratedAccountRowsCopyTheCurrencyOfTheirRow) {
  storeAccount("a");
  storeAccountSnapshot("a", "2024-02", 10, "manual", "USD");
  fill();
  // Now is April, so the February USD row yields March and April automatic rows, both USD.
  EXPECT_EQ(2, countRows("SELECT COUNT(*) AS count FROM account_snapshots WHERE currency = 'USD' AND source = 'auto'"));
}

TEST_F(SnapshotGapFillingTest, AnAppreciatingHoldingGrowsByItsRateWhateverThePeriod) {
  struct Case {
    const char* id;
    double rate;
    const char* period;
  };
  storeAccount("home");
  for (const Case& c : {Case{"annual", 12, "annual"}, Case{"monthly", 1, "monthly"}}) {
    SCOPED_TRACE(c.id);
    storeHolding(InvestmentHolding({.id = c.id, .accountId = "home", .name = c.id, .assetClass = "real_estate",
                                    .units = 1, .price = 100, .currency = "EUR", .appreciationRate = c.rate,
                                    .appreciationRatePeriod = c.period}));
    storeHoldingSnapshot(c.id, "2024-01", 100, "manual");
    fill(c.id);
    // Each month adds 1 to 100, so the step is the same for 12 a year and 1 a month; the last
    // value, 103, becomes the holding's price.
    EXPECT_EQ((std::vector<std::string>{"2024-01 manual 100", "2024-02 auto 101", "2024-03 auto 102",
                                        "2024-04 auto 103"}),
              holdingRows(c.id));
    EXPECT_DOUBLE_EQ(103, storedHolding(c.id).price());
  }
  // 103 + 103, and the price service was never asked for real estate.
  EXPECT_NEAR(206, balanceOf("home"), 1e-9);
  EXPECT_TRUE(prices_.requests().empty());
}

TEST_F(SnapshotGapFillingTest, TheNextRunInfersTheAcquisitionDateAndRebuildsTheTimeline) {
  storeAccount("home");
  storeHolding(InvestmentHolding({.id = "h", .accountId = "home", .name = "House", .assetClass = "real_estate",
                                  .units = 1, .price = 100, .currency = "EUR", .appreciationRate = 12}));
  storeHoldingSnapshot("h", "2024-01", 100, "manual");
  // The first run fills from the January row up to 103; the second run sees the acquisition date
  // inferred from it and rebuilds.
  fill();
  fill();
  EXPECT_EQ(std::optional(localDate(2024, 2, 1)), storedHolding("h").acquisitionDate());
  // Rebuilt from February at the price the first run left (103).
  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 103", "2024-03 auto 104.03", "2024-04 auto 105.0703"}),
            holdingRows("h"));
}

TEST_F(SnapshotGapFillingTest, AnUnreadableMonthIsLoggedAndTheRunGoesOn) {
  storeAccount("home");
  storeHolding(InvestmentHolding({.id = "h", .accountId = "home", .name = "House", .assetClass = "real_estate",
                                  .units = 1, .price = 100, .currency = "EUR"}));
  storeHoldingSnapshot("h", "2024-03", 100, "manual");
  // "1999-13" cannot be read as a month, so the acquisition date cannot be inferred from it.
  storeHoldingSnapshot("h", "1999-13", 1, "auto");
  testing::internal::CaptureStderr();
  fill();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Error inferring acquisition date: Invalid month text: \"1999-13\""));
  EXPECT_EQ(std::nullopt, storedHolding("h").acquisitionDate());
  // The run still fills April from the March row, and the row that could not be read is dropped.
  EXPECT_EQ((std::vector<std::string>{"2024-03 manual 100", "2024-04 auto 100"}), holdingRows("h"));
}

TEST_F(SnapshotGapFillingTest, ALoanWithANegativeRateShrinksBeforeAndAfterItsFirstManualRow) {
  storeAccount("credit");
  storeHolding(InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Loan", .assetClass = "loan",
                                  .units = 1, .price = 200, .currency = "EUR", .appreciationRate = -6,
                                  .acquisitionDate = localDate(2023, 11, 20)}));
  storeHoldingSnapshot("loan", "2024-02", 197, "manual");
  fill();
  // −6 a year is 0.5% a month: 200 less 1 is 199, 199 less 0.995 is 198.005, and after the manual
  // 197 each month takes off 0.985 (0.5% of 197): 196.015, then 195.03.
  EXPECT_EQ((std::vector<std::string>{"2023-11 auto 200", "2023-12 auto 199", "2024-01 auto 198.005",
                                      "2024-02 manual 197", "2024-03 auto 196.015", "2024-04 auto 195.03"}),
            holdingRows("loan"));
  // A loan counts against its account, so the balance is the negative of the last value.
  EXPECT_NEAR(-195.03, balanceOf("credit"), 1e-9);
}

TEST_F(SnapshotGapFillingTest, AStockTakesMonthEndPricesFilledAcrossItsGaps) {
  struct Case {
    const char* ticker;
    bool served;
    std::vector<std::string> rows;
  };
  // Only the 31 March month-end has a price, yet it fills February, March, April and June for
  // ACME; NONE has none and carries its manual values.
  servePrice("ACME", localDate(2024, 3, 31), 42);
  storeAccount("broker");
  nowIn(2024, 6);
  for (const Case& c :
       {Case{"ACME", true,
             {"2024-01 manual 10", "2024-02 auto 42", "2024-03 auto 42", "2024-04 auto 42", "2024-05 manual 20",
              "2024-06 auto 42"}},
        Case{"NONE", false,
             {"2024-01 manual 10", "2024-02 auto 10", "2024-03 auto 10", "2024-04 auto 10", "2024-05 manual 20",
              "2024-06 auto 20"}}}) {
    SCOPED_TRACE(c.ticker);
    storeHolding(InvestmentHolding({.id = c.ticker, .accountId = "broker", .symbol = c.ticker, .name = c.ticker,
                                    .assetClass = "stocks", .units = 1, .price = 1, .currency = "EUR"}));
    storeHoldingSnapshot(c.ticker, "2024-01", 10, "manual");
    storeHoldingSnapshot(c.ticker, "2024-05", 20, "manual");
    fill(c.ticker);
    EXPECT_EQ(c.rows, holdingRows(c.ticker));
    EXPECT_DOUBLE_EQ(c.served ? 42 : 20, storedHolding(c.ticker).price());
  }
  // ACME's 42 plus NONE's 20; the one cached row is the price that was served.
  EXPECT_NEAR(62, balanceOf("broker"), 1e-9);
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM asset_price_cache"));
}

TEST_F(SnapshotGapFillingTest, CachedMonthEndPricesAreNotAskedAgain) {
  storeAccount("broker");
  storeHolding(InvestmentHolding({.id = "h", .accountId = "broker", .symbol = "ACME", .name = "Acme",
                                  .assetClass = "stocks", .units = 2, .price = 1, .currency = "EUR",
                                  .acquisitionDate = localDate(2024, 1, 5)}));
  storeHoldingSnapshot("h", "2024-03", 10, "manual", 3, "USD");
  await(DatabaseService::database().run([](SqlSession& session) {
    for (const char* date : {"2024-01-31", "2024-02-29"})
      session.execute("INSERT INTO asset_price_cache (ticker, asset_class, date, price, last_updated) "
                      "VALUES ('ACME', 'stocks', ?, ?, '2024-03-01T00:00:00.000')",
                      {std::string(date), date[6] == '1' ? 5.0 : 6.0});
  }));
  fill("h");
  // Before the first manual row: its units and currency, month-end prices;
  // April's month-end is still to come and has no price: the last one found.
  EXPECT_EQ((std::vector<std::string>{"2024-01 auto 5", "2024-02 auto 6", "2024-03 manual 10", "2024-04 auto 6"}),
            holdingRows("h"));
  // Every row takes the units and currency of the March manual row.
  EXPECT_EQ(4, countRows("SELECT COUNT(*) AS count FROM holding_snapshots WHERE units = 3 AND currency = 'USD'"));
  // Only April's month-end went to the chart service.
  int chartRequests = 0;
  for (const auto& request : prices_.requests()) chartRequests += request.path.starts_with("/v8/finance/chart/");
  EXPECT_EQ(1, chartRequests);
}

TEST_F(SnapshotGapFillingTest, AHoldingWithALinkedTransactionIsRebuiltNotFilled) {
  await(DatabaseService::insertAccount(account("broker")));
  storeHolding(InvestmentHolding({.id = "h", .accountId = "broker", .symbol = "ACME", .name = "Acme",
                                  .assetClass = "stocks", .units = 1, .price = 10, .currency = "EUR",
                                  .acquisitionDate = localDate(2024, 2, 1)}));
  await(DatabaseService::insertTransaction(
      Transaction({.id = "t", .accountId = "broker", .amount = 5, .date = localDate(2024, 3, 2), .description = "t",
                   .category = "Others", .isIncome = true, .currency = "EUR", .linkedHoldingId = std::string("h")})));
  // The write rebuilt it already (price 15 now); a manual row entered since is discarded.
  storeHoldingSnapshot("h", "2024-01", 99, "manual");
  fill("h");
  // February is rebuilt from the acquisition date at 15 (10 + 5), and March adds nothing since its
  // price is already 20; the January row with 99 is gone.
  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 15", "2024-03 auto 20", "2024-04 auto 20"}), holdingRows("h"));
  // A rebuild does not ask for prices, even for a stock.
  EXPECT_TRUE(prices_.requests().empty());
}

TEST_F(SnapshotGapFillingTest, OneHoldingRunLeavesAccountsAndOtherHoldingsAlone) {
  storeAccount("a");
  storeAccountSnapshot("a", "2024-01", 1, "manual");
  for (const char* id : {"h1", "h2"}) {
    storeHolding(holding(id, "a", "cash", 1, 1));
    storeHoldingSnapshot(id, "2024-03", 1, "manual");
  }
  fill("h2");
  // Running for h2 alone leaves the account rows and h1's single row as they were, while h2 gets
  // its April row.
  EXPECT_EQ((std::vector<std::string>{"2024-01 manual 1"}), accountRows("a"));
  EXPECT_EQ(1u, holdingRows("h1").size());
  EXPECT_EQ(2u, holdingRows("h2").size());
  // An unknown holding id ends without an error.
  fill("unknown");
}

TEST_F(SnapshotGapFillingTest, AMissingAccountStopsTheRunAndKeepsWhatRanBefore) {
  // Holdings come by name: the orphan first, then the one of a real account.
  storeAccount("a", 5);
  storeHolding(holding("a-orphan", "gone", "cash", 1, 1));
  storeHoldingSnapshot("a-orphan", "2024-02", 1, "manual");
  storeHolding(holding("b-kept", "a", "cash", 1, 1));
  storeHoldingSnapshot("b-kept", "2024-03", 7, "manual");

  // The message comes from the orphan's missing account.
  EXPECT_EQ("No account with id \"gone\"", errorOf(DatabaseService::fillSnapshotGaps()));
  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 1", "2024-03 auto 1", "2024-04 auto 1"}),
            holdingRows("a-orphan"));
  // Holdings are filled before any account is recomputed, so b-kept gets its rows even though the
  // orphan came first.
  EXPECT_EQ((std::vector<std::string>{"2024-03 manual 7", "2024-04 auto 7"}), holdingRows("b-kept"));
  // Synced without its account: the recompute of the first touched account failed.
  EXPECT_DOUBLE_EQ(7, storedHolding("b-kept").price());
  // The account recompute stopped at the missing account, so the balance of a stays at 5.
  EXPECT_DOUBLE_EQ(5, balanceOf("a"));
}

TEST_F(SnapshotGapFillingTest, ARebuildForAMissingAccountStopsTheRunAtItsHolding) {
  storeAccount("a", 5);
  storeHolding(holding("a-first", "a", "cash", 1, 1));
  storeHoldingSnapshot("a-first", "2024-03", 2, "manual");
  storeHolding(InvestmentHolding({.id = "b-orphan", .accountId = "gone", .name = "Holding b-orphan", .assetClass = "loan",
                                  .units = 1, .price = 9, .currency = "EUR", .appreciationRate = 5,
                                  .acquisitionDate = localDate(2024, 1, 1)}));
  storeHoldingSnapshot("b-orphan", "2024-01", 9, "manual");
  storeHolding(holding("c-later", "a", "cash", 1, 1));
  storeHoldingSnapshot("c-later", "2024-03", 3, "manual");

  // The rebuild of b-orphan fails; a-first, which comes before it by name, is already filled and
  // synced.
  EXPECT_EQ("No account with id \"gone\"", errorOf(DatabaseService::fillSnapshotGaps()));
  EXPECT_EQ((std::vector<std::string>{"2024-03 manual 2", "2024-04 auto 2"}), holdingRows("a-first"));
  EXPECT_DOUBLE_EQ(2, storedHolding("a-first").price());
  EXPECT_EQ((std::vector<std::string>{"2024-01 manual 9"}), holdingRows("b-orphan"));
  // c-later comes after the failing holding, so it keeps only its manual row.
  EXPECT_EQ((std::vector<std::string>{"2024-03 manual 3"}), holdingRows("c-later"));
  EXPECT_DOUBLE_EQ(5, balanceOf("a"));
}

TEST_F(SnapshotGapFillingTest, ACryptoHoldingAsksAgainForMonthEndsTheCacheHolds) {
  storeAccount("wallet");
  storeHolding(InvestmentHolding({.id = "btc", .accountId = "wallet", .symbol = "BTC", .name = "Bitcoin",
                                  .assetClass = "crypto", .units = 1, .price = 1, .currency = "USD"}));
  storeHoldingSnapshot("btc", "2024-02", 100, "manual", 1, "USD");
  await(DatabaseService::database().run([](SqlSession& session) {
    session.execute("INSERT INTO asset_price_cache (ticker, asset_class, date, price, last_updated) "
                    "VALUES ('BTC', 'crypto', '2024-03-31', 5, '2024-04-01T00:00:00.000')");
  }));
  fill("btc");
  // The cached 5 for 31 March is not used: the rows carry the manual 100 forward.
  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 100", "2024-03 auto 100", "2024-04 auto 100"}),
            holdingRows("btc"));
  // Unlike a stock, the crypto holding still sends requests to the price service although the
  // cache holds that month-end.
  EXPECT_FALSE(prices_.requests().empty());
}

}  // namespace
}  // namespace vandrelle::testkit
