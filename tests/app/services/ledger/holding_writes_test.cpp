/*
 * Drives the ledger's holding write paths through DatabaseService and checks what they leave
 * behind: snapshot timelines, the holding row, the account balance, the price cache, and rollback
 * on failure. The HoldingsTest fixture supplies a fixed April "now", a local price server fed by
 * servePrice, and readers such as holdingRows, balanceOf and countRows. Tests insert the account
 * before a holding write, since writes for a missing account fail. Expected values trace
 * appreciation, linked transactions and a USD rate of 0.9 into EUR.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>

#include "tests/app/services/ledger/holdings_fixture.h"
#include "tests/app/services/ledger/store_rows.h"
#include "app/database/account_snapshots_table.h"
#include "app/services/ledger/holding_snapshot_upsert.h"

namespace vandrelle::testkit {
namespace {

class HoldingWritesTest : public HoldingsTest {
 protected:
  // A loan of 1 unit at cost 10,000 and 12 % a year, acquired in February
  // (two months before the fixed April "now").
  InvestmentHolding loan() {
    return InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Car loan", .assetClass = "loan",
                              .units = 1, .price = 0, .currency = "EUR", .costBasis = 10000,
                              .appreciationRate = 12, .acquisitionDate = localDate(2024, 2, 10)});
  }

  // A stock whose id is its ticker.
  InvestmentHolding stock(const std::string& ticker, double price) {
    // The acquisition date 2024-01-10 is the day the price test serves, so the first snapshot can
    // look up a price for it.
    return InvestmentHolding({.id = ticker, .accountId = "broker", .symbol = ticker, .name = ticker,
                              .assetClass = "stocks", .units = 2, .price = price, .currency = "EUR",
                              .acquisitionDate = localDate(2024, 1, 10)});
  }
};

// Twelve percent a year compounds at one percent a month from the acquisition month. February
// keeps the 10,000 cost as a manual row. March is 10,000 × 1.01 = 10,100, and April is 10,100 ×
// 1.01 = 10,201, which becomes the price. As a loan, it counts against the balance.
TEST_F(HoldingWritesTest, ALoanGrowsMonthByMonthFromItsAcquisition) {
  await(DatabaseService::insertAccount(account("credit")));
  await(DatabaseService::insertInvestmentHolding(loan()));

  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 10000", "2024-03 auto 10100", "2024-04 auto 10201"}),
            holdingRows("loan"));
  EXPECT_DOUBLE_EQ(10201, storedHolding("loan").price());
  EXPECT_NEAR(-10201, balanceOf("credit"), 1e-9);
}

// The 500 expense dated in April is taken off that month's value only: 10,201 − 500 = 9,701.
// Deleting the transaction rebuilds April back to 10,201.
TEST_F(HoldingWritesTest, ALinkedExpenseLowersTheLoanInItsMonth) {
  await(DatabaseService::insertAccount(account("credit")));
  await(DatabaseService::insertInvestmentHolding(loan()));
  auto payment = Transaction({.id = "pay", .accountId = "credit", .amount = 500, .date = localDate(2024, 4, 3),
                              .description = "Instalment", .category = "Others", .isIncome = false,
                              .currency = "EUR", .linkedHoldingId = std::string("loan")});
  await(DatabaseService::insertTransaction(payment));

  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 10000", "2024-03 auto 10100", "2024-04 auto 9701"}),
            holdingRows("loan"));
  EXPECT_NEAR(-9701, balanceOf("credit"), 1e-9);

  await(DatabaseService::deleteTransaction("pay", "credit"));
  EXPECT_EQ("2024-04 auto 10201", holdingRows("loan").back());
}

// The flows change the per-unit value in the rows. February is 50. In March, 50 − 270 EUR would go
// negative and is held at 0. In April, 0 + 99 EUR (110 USD at 0.9) gives 99. With 2 units, the
// balance is 198.
TEST_F(HoldingWritesTest, LinkedFlowsInOtherCurrenciesAreConvertedAndTheValueNeverDropsBelowZero) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertInvestmentHolding(InvestmentHolding(
      {.id = "h", .accountId = "a", .name = "Fund", .assetClass = "stocks", .units = 2, .price = 50,
       .currency = "EUR", .acquisitionDate = localDate(2024, 2, 1)})));
  // 100 per unit in February; 300 USD (270 EUR) out in March; 110 USD in.
  auto flow = [](const std::string& id, double amount, bool isIncome, LocalDateTime date) {
    return Transaction({.id = id, .accountId = "a", .amount = amount, .date = date, .description = id,
                        .category = "Others", .isIncome = isIncome, .currency = "USD",
                        .linkedHoldingId = std::string("h")});
  };
  // Both linked flows arrive in one batch write.
  await(DatabaseService::insertTransactions(
      {flow("out", 300, false, localDate(2024, 3, 5)), flow("in", 110, true, localDate(2024, 4, 5))}));

  EXPECT_EQ((std::vector<std::string>{"2024-02 manual 50", "2024-03 auto 0", "2024-04 auto 99"}), holdingRows("h"));
  EXPECT_DOUBLE_EQ(99, storedHolding("h").price());
  EXPECT_NEAR(198, balanceOf("a"), 1e-9);
}

TEST_F(HoldingWritesTest, ATransactionWriteRollsBackWhenItsHoldingsAccountIsMissing) {
  await(DatabaseService::insertAccount(account("cash")));
  // storeHolding writes the row without any account check, leaving a holding whose account does
  // not exist.
  storeHolding(InvestmentHolding({.id = "h", .accountId = "gone", .name = "Orphan", .assetClass = "stocks",
                                  .units = 1, .price = 3, .currency = "EUR", .acquisitionDate = localDate(2024, 3, 1)}));
  const auto linked = Transaction({.id = "t", .accountId = "cash", .amount = 5, .date = localDate(2024, 4, 1),
                                   .description = "t", .category = "Others", .isIncome = true, .currency = "EUR",
                                   .linkedHoldingId = std::string("h")});
  // The transaction, the balance update and the snapshot rebuild share one write, so when the
  // rebuild fails on the missing account none of it is kept.
  EXPECT_EQ("No account with id \"gone\"", errorOf(DatabaseService::insertTransaction(linked)));
  EXPECT_TRUE(transactionIds().empty());
  EXPECT_DOUBLE_EQ(0, balanceOf("cash"));
  EXPECT_TRUE(holdingRows("h").empty());
}

// With a price served for the acquisition day, the first snapshot uses it (90) and the price is
// cached. With none, the holding's own price (100) is used. Either way the stored price stays 100,
// and the balance is 2 holdings × 2 units × 100 = 400.
TEST_F(HoldingWritesTest, TheFirstSnapshotTakesTheMarketPriceAtTheAcquisitionDate) {
  struct Case {
    const char* ticker;
    bool served;
    const char* firstRow;
  };
  servePrice("ACME", localDate(2024, 1, 10), 90);
  await(DatabaseService::insertAccount(account("broker")));
  for (const Case& c : {Case{"ACME", true, "2024-01 manual 90"}, Case{"NONE", false, "2024-01 manual 100"}}) {
    SCOPED_TRACE(c.ticker);
    await(DatabaseService::insertInvestmentHolding(stock(c.ticker, 100)));

    EXPECT_EQ((std::vector<std::string>{c.firstRow}), holdingRows(c.ticker));
    EXPECT_DOUBLE_EQ(100, storedHolding(c.ticker).price());
    // A cache row is expected only for the ticker the server answered.
    EXPECT_EQ(c.served ? 1 : 0, countRows("SELECT COUNT(*) AS count FROM asset_price_cache WHERE ticker = ? "
                                          "AND date = '2024-01-10' AND price = 90",
                                          {std::string(c.ticker)}));
  }
  EXPECT_NEAR(400, balanceOf("broker"), 1e-9);
}

// A cash holding and a stock with no acquisition date make no price request. Each gets one manual
// row for the current month at its own price.
TEST_F(HoldingWritesTest, HoldingsWithoutAMarketPriceAskNoServer) {
  await(DatabaseService::insertAccount(account("a")));
  auto cash = holding("c", "a", "cash", 5, 1);
  await(DatabaseService::insertInvestmentHolding(cash));
  auto undated = holding("u", "a", "stocks", 1, 7);
  await(DatabaseService::insertInvestmentHolding(undated));

  EXPECT_TRUE(prices_.requests().empty());
  EXPECT_EQ((std::vector<std::string>{"2024-04 manual 1"}), holdingRows("c"));
  EXPECT_EQ((std::vector<std::string>{"2024-04 manual 7"}), holdingRows("u"));
}

// Inserting the same holding twice leaves one holding row but appends a second manual snapshot for
// the month.
TEST_F(HoldingWritesTest, EveryInsertAddsAManualSnapshot) {
  await(DatabaseService::insertAccount(account("a")));
  const auto cash = holding("c", "a", "cash", 5, 1);
  await(DatabaseService::insertInvestmentHolding(cash));
  await(DatabaseService::insertInvestmentHolding(cash));
  EXPECT_EQ((std::vector<std::string>{"2024-04 manual 1", "2024-04 manual 1"}), holdingRows("c"));
  EXPECT_EQ(1u, await(DatabaseService::getInvestmentHoldings()).size());
}

// The 1234 given to the account does not survive, because the balance is recomputed from holdings:
// 10 units × 11 USD converts to 99, minus the 40 loan.
TEST_F(HoldingWritesTest, TheBalanceSumsHoldingsInTheAccountCurrencyAndSubtractsDebts) {
  await(DatabaseService::insertAccount(account("a", "EUR", 1234)));
  await(DatabaseService::insertInvestmentHolding(
      InvestmentHolding({.id = "us", .accountId = "a", .symbol = "", .name = "US stock", .assetClass = "stocks",
                         .units = 10, .price = 11, .currency = "USD"})));
  await(DatabaseService::insertInvestmentHolding(holding("debt", "a", "loan", 1, 40)));
  EXPECT_NEAR(99 - 40, balanceOf("a"), 1e-9);  // 110 USD at 0.9

  await(DatabaseService::deleteInvestmentHolding("us"));
  EXPECT_NEAR(-40, balanceOf("a"), 1e-9);
  await(DatabaseService::deleteInvestmentHolding("debt"));
  EXPECT_DOUBLE_EQ(0, balanceOf("a"));
}

// Deleting a holding removes only the holding row; its snapshot, the cache row and the linked
// transaction stay. Deleting an unknown id completes without error.
TEST_F(HoldingWritesTest, DeletingAHoldingLeavesItsSnapshotsPricesAndLinks) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertInvestmentHolding(holding("h", "a", "stocks", 1, 5)));
  await(DatabaseService::database().run([](SqlSession& session) {
    session.execute("INSERT INTO asset_price_cache (ticker, asset_class, date, price, last_updated) "
                    "VALUES ('', 'stocks', '2024-01-31', 4, '2024-02-01T00:00:00.000')");
  }));
  await(DatabaseService::insertTransaction(
      Transaction({.id = "t", .accountId = "a", .amount = 5, .date = localDate(2024, 4, 1), .description = "t",
                   .category = "Others", .isIncome = true, .currency = "EUR", .linkedHoldingId = std::string("h")})));

  await(DatabaseService::deleteInvestmentHolding("h"));
  await(DatabaseService::deleteInvestmentHolding("unknown"));
  EXPECT_TRUE(await(DatabaseService::getInvestmentHoldings()).empty());
  EXPECT_EQ(1u, holdingRows("h").size());
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM asset_price_cache"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM transactions WHERE linked_holding_id = 'h'"));
  EXPECT_DOUBLE_EQ(0, balanceOf("a"));
}

// Update rewrites the stored fields and recomputes the balance (3 units × 7 = 21) but leaves the
// snapshot from the first insert unchanged.
TEST_F(HoldingWritesTest, UpdateRewritesTheHoldingAndItsAccountButNotItsSnapshots) {
  await(DatabaseService::insertAccount(account("a")));
  await(DatabaseService::insertInvestmentHolding(holding("h", "a", "stocks", 1, 5)));
  const auto changed = InvestmentHolding({.id = "h", .accountId = "a", .symbol = "NEW", .name = "Renamed",
                                          .assetClass = "bonds", .region = "eu", .units = 3, .price = 7,
                                          .currency = "EUR", .appreciationRate = 1.5,
                                          .appreciationRatePeriod = "monthly"});
  await(DatabaseService::updateInvestmentHolding(changed));

  const auto stored = storedHolding("h");
  EXPECT_EQ("Renamed", stored.name());
  EXPECT_EQ("bonds", stored.assetClass());
  EXPECT_EQ("eu", stored.region());
  EXPECT_EQ(std::optional(1.5), stored.appreciationRate());
  EXPECT_EQ("monthly", stored.appreciationRatePeriod());
  EXPECT_NEAR(21, balanceOf("a"), 1e-9);
  EXPECT_EQ((std::vector<std::string>{"2024-04 manual 5"}), holdingRows("h"));
}

// The balance recalculation and a holding insert both fail with the same message.
TEST_F(HoldingWritesTest, AWriteForAMissingAccountFails) {
  EXPECT_EQ("No account with id \"gone\"", errorOf(DatabaseService::recalculateBalanceFromHoldings("gone")));
  EXPECT_EQ("No account with id \"gone\"",
            errorOf(DatabaseService::insertInvestmentHolding(holding("h", "gone", "stocks", 1, 5))));
  // The whole write rolled back.
  EXPECT_TRUE(await(DatabaseService::getInvestmentHoldings()).empty());
  EXPECT_TRUE(holdingRows("h").empty());
}

// Setting up appreciation overwrites the acquisition date, rate, period and cost basis, then
// replaces the timeline. The April manual row from the insert is gone, March holds the 200,000
// cost, and April grows by 6 % / 12 = 0.5 % to 201,000, which the balance follows.
TEST_F(HoldingWritesTest, AppreciationSetUpRewritesTheHoldingAndRebuildsItsTimeline) {
  await(DatabaseService::insertAccount(account("home")));
  await(DatabaseService::insertInvestmentHolding(holding("house", "home", "real_estate", 1, 1000)));
  await(DatabaseService::createAppreciationSnapshots("house", localDate(2024, 3, 20), "EUR", 200000, 6));

  const auto stored = storedHolding("house");
  EXPECT_EQ(std::optional(localDate(2024, 3, 20)), stored.acquisitionDate());
  EXPECT_EQ(std::optional(6.0), stored.appreciationRate());
  EXPECT_EQ("annual", stored.appreciationRatePeriod());
  EXPECT_DOUBLE_EQ(200000, stored.costBasis());
  EXPECT_EQ((std::vector<std::string>{"2024-03 manual 200000", "2024-04 auto 201000"}), holdingRows("house"));
  EXPECT_NEAR(201000, balanceOf("home"), 1e-6);
}

// The holding is stored with no snapshots. The linked transaction, dated before acquisition and of
// zero amount, only triggers a rebuild. The rebuild starts at the acquisition month and yields a
// single manual row at price 5, giving a balance of 10 × 5.
TEST_F(HoldingWritesTest, ARebuildOfAHoldingAcquiredThisMonthLeavesOneManualRow) {
  await(DatabaseService::insertAccount(account("a")));
  auto fresh = InvestmentHolding({.id = "h", .accountId = "a", .name = "Fresh", .assetClass = "stocks",
                                  .units = 10, .price = 5, .currency = "EUR",
                                  .acquisitionDate = localDate(2024, 4, 2)});
  storeHolding(fresh);
  await(DatabaseService::insertTransaction(
      Transaction({.id = "t", .accountId = "a", .amount = 0, .date = localDate(2023, 1, 1), .description = "t",
                   .category = "Others", .isIncome = true, .currency = "EUR", .linkedHoldingId = std::string("h")})));
  EXPECT_EQ((std::vector<std::string>{"2024-04 manual 5"}), holdingRows("h"));
  EXPECT_NEAR(50, balanceOf("a"), 1e-9);
}

// A holding snapshot copies its units, price and currency onto the holding and stamps lastUpdated
// with the fixed now, so the balance becomes 4 × 6 USD × 0.9. An account snapshot is then stored
// but changes no balance.
TEST_F(HoldingWritesTest, AHoldingSnapshotBringsItsHoldingAlongAndAnAccountSnapshotDoesNothingElse) {
  await(DatabaseService::insertAccount(account("a", "EUR", 3)));
  await(DatabaseService::insertInvestmentHolding(holding("h", "a", "stocks", 1, 5)));
  await(DatabaseService::insertHoldingSnapshot(HoldingSnapshotsCompanion{
      .id = std::string("s1"), .holdingId = std::string("h"), .month = std::string("2024-05"), .units = 4.0,
      .pricePerUnit = 6.0, .currency = std::string("USD"), .source = std::string("manual")}));

  const auto stored = storedHolding("h");
  EXPECT_DOUBLE_EQ(4, stored.units());
  EXPECT_DOUBLE_EQ(6, stored.price());
  EXPECT_EQ("USD", stored.currency());
  EXPECT_EQ(std::optional(localDateTime(2024, 4, 15, 12, 0)), stored.lastUpdated());
  EXPECT_NEAR(4 * 6 * 0.9, balanceOf("a"), 1e-9);

  await(DatabaseService::insertAccountSnapshot(AccountSnapshotsCompanion{
      .id = std::string("as"), .accountId = std::string("a"), .month = std::string("2023-01"), .balance = 1.0,
      .currency = std::string("EUR"), .source = std::string("manual")}));
  EXPECT_EQ("2023-01 manual 1", accountRows("a").front());
  EXPECT_NEAR(4 * 6 * 0.9, balanceOf("a"), 1e-9);
}

// Inserting rows one by one and inserting them as one batch must end in the same rows and the same
// balance.
TEST_F(HoldingWritesTest, AnAccountSnapshotBatchEndsAsOneWritePerRow) {
  await(DatabaseService::insertAccount(account("a", "EUR", 3)));
  const auto row = [](const std::string& id, const std::string& month, double balance, const std::string& source) {
    return AccountSnapshotsCompanion{.id = id, .accountId = std::string("a"), .month = month, .balance = balance,
                                     .currency = std::string("EUR"), .source = source};
  };
  const auto earlier = row("kept", "2022-12", 7, "manual");
  // A row replacing the stored one, another replaced within the batch, one
  // sharing a month with another id.
  const std::vector<AccountSnapshotsCompanion> batch{row("kept", "2023-01", 1, "auto"), row("b", "2023-02", 2, "auto"),
                                                     row("c", "2023-03", 3, "manual"), row("b", "2023-02", 4, "manual"),
                                                     row("d", "2023-03", 5, "auto")};
  // Resets account_snapshots to just the earlier row before each write, so both runs start from
  // the same state.
  const auto endState = [&](const std::function<void()>& write) {
    await(DatabaseService::database().run([](SqlSession& session) { session.execute("DELETE FROM account_snapshots"); }));
    await(DatabaseService::insertAccountSnapshot(earlier));
    write();
    return std::pair(rowsOf<DriftAccountSnapshot>(), balanceOf("a"));
  };

  const auto perRow = endState([&] {
    for (const auto& snapshot : batch) await(DatabaseService::insertAccountSnapshot(snapshot));
  });
  const auto batched = endState([&] { await(DatabaseService::insertAccountSnapshots(batch)); });

  // kept, b, c and d remain: "kept" replaces the stored row by id, the second b replaces the
  // first, and d sits beside c in March.
  EXPECT_EQ(4u, perRow.first.size());
  EXPECT_EQ(perRow.first, batched.first);
  EXPECT_DOUBLE_EQ(perRow.second, batched.second);
}

TEST_F(HoldingWritesTest, TheMonthUpsertKeepsOneRowPreferringAManualOne) {
  // Starts with three March rows (auto 1, manual 2, manual 3) and a February auto 9.
  storeHoldingSnapshot("h", "2024-03", 1, "auto");
  storeHoldingSnapshot("h", "2024-03", 2, "manual");
  storeHoldingSnapshot("h", "2024-03", 3, "manual");
  storeHoldingSnapshot("h", "2024-02", 9, "auto");
  const auto upsert = [this](const std::string& month, double price, const std::string& source) {
    await(DatabaseService::database().run([=](SqlSession& session) {
      upsertHoldingSnapshotForMonth(session, DriftHoldingSnapshot{.id = "new-" + month, .holdingId = "h",
                                                                  .month = month, .units = 1, .pricePerUnit = price,
                                                                  .currency = "EUR", .source = source});
    }));
  };
  // The three March rows collapse into one carrying the new price and source, and February is
  // untouched.
  upsert("2024-03", 7, "auto");
  // April has no row yet, so the upsert inserts one under the given id, which the count below
  // checks.
  upsert("2024-04", 8, "manual");
  EXPECT_EQ((std::vector<std::string>{"2024-02 auto 9", "2024-03 auto 7", "2024-04 manual 8"}), holdingRows("h"));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM holding_snapshots WHERE id = 'new-2024-04'"));
}

TEST_F(HoldingWritesTest, APublicPriceLookupCachesWhatItFinds) {
  servePrice("ACME", localDate(2024, 3, 28), 42.5);
  EXPECT_EQ(std::optional(42.5), await(DatabaseService::fetchAndCachePrice("ACME", "stocks", localDate(2024, 3, 28))));
  // An unserved day returns nullopt and adds no cache row, so only the found price is cached.
  EXPECT_EQ(std::nullopt, await(DatabaseService::fetchAndCachePrice("ACME", "stocks", localDate(2024, 3, 27))));
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM asset_price_cache WHERE ticker = 'ACME'"));
}

TEST_F(HoldingWritesTest, APriceLookupOutlivingTheStoreFailsAndWritesNothing) {
  // asked tells the test the server has been reached, and answerGiven holds the handler until the
  // store is closed.
  std::promise<void> asked;
  std::once_flag firstAsk;
  std::promise<void> answer;
  const std::shared_future<void> answerGiven = answer.get_future().share();
  // Holds its answer until the store has closed.
  LocalHttpServer slowPrices;
  slowPrices.handle("/", [&](const RecordedRequest&) {
    // call_once stops a repeated request from setting the promise twice, which would throw; the
    // shared future lets every handler call wait.
    std::call_once(firstAsk, [&] { asked.set_value(); });
    answerGiven.wait();
    return CannedResponse{.body = R"({"chart":{"result":[{"indicators":{"quote":[{"close":[42.5]}]}}]}})"};
  });
  // Points price lookups at the local server for this test's scope.
  ScopedEnvironmentVariable yahooHost{"VANDRELLE_YAHOO_HOST", slowPrices.baseUrl()};

  ::testing::internal::CaptureStderr();
  // Order matters here: the lookup is in flight, the store closes, and only then does the price
  // arrive, so caching it must fail.
  const auto lookup = DatabaseService::fetchAndCachePrice("ACME", "stocks", localDate(2024, 3, 28));
  asked.get_future().wait();
  DatabaseService::close();
  answer.set_value();
  const auto price = await(lookup);
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(std::nullopt, price);
  // The lookup absorbs the failure: it returns nullopt, and the captured log starts with the error
  // for ACME.
  EXPECT_EQ(0u, log.find("Error fetching price for ACME: The ledger store is closed")) << log;
  // Resets the store so countRows can query it, and the cache turns out empty.
  DatabaseService::resetDatabaseForTesting();
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM asset_price_cache"));
}

}  // namespace
}  // namespace vandrelle::testkit
