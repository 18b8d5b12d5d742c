/*
 * Checks the CSV text that transactionsCsv and holdingsCsv lay out from in-memory accounts,
 * transactions, holdings and snapshots, without a database. Small builders make the records and
 * lines splits the output so rows can be checked one by one. The cases cover quoting and the full
 * set of transaction cells, ordering oldest first with microseconds kept, fallbacks for a missing
 * account or linked holding, and a non-finite amount that throws. For holdings, snapshot rows come
 * in month order, and a holding with no snapshots is written once as current.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/data_exchange/holdings_csv_layout.h"
#include "app/services/data_exchange/transactions_csv_layout.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Expected header rows; the tests compare them whole, so any change to the column order or wording
// shows up here.
constexpr const char* kTransactionsHeader =
    "Date,Description,Original Description,Category,Amount,Type,Currency,Account,Account Type,Tags,Reconciled,"
    "Linked Holding Id,Linked Holding Symbol,Linked Holding Name,Linked Holding Account";
constexpr const char* kHoldingsHeader =
    "Date,Ticker,Name,Asset Class,Units,Price,Market Value,Currency,Appreciation Rate,Appreciation Rate Period,"
    "Account,Account Type,Source";

Account account(const std::string& id, const std::string& name, const std::string& type) {
  return Account({.id = id, .name = name, .type = type});
}

// A default expense of 800.0 whose description holds quotes, so each row it makes also exercises
// CSV quoting.
Transaction transaction(const std::string& id, LocalDateTime date, const std::string& accountId = "acc-1") {
  return Transaction({.id = id,
                      .accountId = accountId,
                      .amount = 800.0,
                      .date = date,
                      .description = "Rent \"March\"",
                      .category = "Housing and Utilities",
                      .currency = "EUR"});
}

InvestmentHolding holding(const std::string& id, const std::string& accountId) {
  return InvestmentHolding({.id = id,
                            .accountId = accountId,
                            .symbol = "VWCE",
                            .name = "FTSE All-World",
                            .assetClass = "etf",
                            .units = 10,
                            .price = 100,
                            .currency = "EUR"});
}

// The snapshot id is holdingId + month and the price is fixed at 12.5 USD, so only the units set
// the market value: 3 units give 37.5.
DriftHoldingSnapshot snapshot(const std::string& holdingId, const std::string& month, double units) {
  return {.id = holdingId + month, .holdingId = holdingId, .month = month, .units = units, .pricePerUnit = 12.5,
          .currency = "USD", .source = "manual"};
}

// Splits at '\n' only, starting with one empty line: text with no newline gives one element, and a
// trailing newline would add an empty last element.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result(1);
  for (char c : text) {
    if (c == '\n')
      result.emplace_back();
    else
      result.back().push_back(c);
  }
  return result;
}

// acc-1 is a checking account for transactions; brk-1 is a broker that holdings can point to.
const std::vector<Account> kAccounts = {account("acc-1", "Conto Corrente", "checking"),
                                        account("brk-1", "Broker", "broker")};

TEST(TransactionsCsvLayout, WritesTheHeaderAndARowOfEveryColumn) {
  const auto rent = Transaction({.id = "t1", .accountId = "acc-1", .amount = 800.0, .date = localDate(2024, 3, 5),
                      .description = "Rent \"March\"", .category = "Housing and Utilities", .currency = "EUR",
                      .isReconciled = true, .tags = {"a", "b"}});
  const auto exported = transactionsCsv({rent}, kAccounts, {});
  EXPECT_EQ(1, exported.rowCount);
  // Quotes inside the description are doubled and the cell is quoted. Original description is
  // empty, the amount is written with ".0", and Expense is used because isIncome is unset. Tags
  // are joined with '|', reconciled is Yes, and the four linked-holding cells are empty.
  EXPECT_EQ(std::string(kTransactionsHeader) +
                "\n2024-03-05T00:00:00.000,\"Rent \"\"March\"\"\",,Housing and Utilities,800.0,Expense,EUR,"
                "Conto Corrente,checking,a|b,Yes,,,,",
            exported.text);
}

TEST(TransactionsCsvLayout, SortsOldestFirstAndKeepsMicroseconds) {
  const auto late = transaction("late", localDate(2024, 3, 6));
  // With a non-zero sub-second part the date keeps six fractional digits; a whole second is
  // written with three.
  const auto early = transaction("early", localDate(2024, 3, 5) + std::chrono::microseconds(123456));
  // The later transaction is passed first, so row order can only come from sorting by date.
  const auto rows = lines(transactionsCsv({late, early}, kAccounts, {}).text);
  // Header plus two rows and no trailing newline give exactly three lines.
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ(0u, rows[1].find("2024-03-05T00:00:00.123456,")) << rows[1];
  EXPECT_EQ(0u, rows[2].find("2024-03-06T00:00:00.000,")) << rows[2];
}

TEST(TransactionsCsvLayout, MissingAccountStandsAsItsIdOfTypeChecking) {
  const auto rows = lines(transactionsCsv({transaction("t", localDate(2024, 3, 5), "gone-account")}, kAccounts, {}).text);
  // The unknown account id stands in the account cell, with type checking.
  EXPECT_NE(std::string::npos, rows[1].find(",EUR,gone-account,checking,,No,,,,")) << rows[1];
}

TEST(TransactionsCsvLayout, LinkedHoldingCellsNameTheHoldingOrKeepOnlyTheIdOfOneGone) {
  struct Case {
    std::string holdingId;
    std::string holdingAccount;
    std::string expectedEnd;
  };
  // The holding is found with a known account, found with an unknown account (the account id is
  // written instead of a name), or not found at all (only the linked id is kept and the other
  // three cells are empty).
  const std::vector<Case> cases = {
      {"h1", "brk-1", ",No,h1,VWCE,FTSE All-World,Broker"},
      {"h1", "gone-broker", ",No,h1,VWCE,FTSE All-World,gone-broker"},
      {"vanished", "brk-1", ",No,vanished,,,"},
  };
  for (const auto& c : cases) {
    auto linked = Transaction({.id = "t", .accountId = "acc-1", .amount = 5, .date = localDate(2024, 3, 5),
                               .description = "Buy", .category = "Investments", .isIncome = true,
                               .currency = "EUR", .linkedHoldingId = c.holdingId});
    const auto rows = lines(transactionsCsv({linked}, kAccounts, {holding("h1", c.holdingAccount)}).text);
    ASSERT_EQ(2u, rows.size());
    EXPECT_TRUE(rows[1].ends_with(c.expectedEnd)) << rows[1];
    // isIncome writes Income, and the amount 5 is written as "5.0".
    EXPECT_NE(std::string::npos, rows[1].find(",5.0,Income,")) << rows[1];
  }
}

TEST(TransactionsCsvLayout, NonFiniteAmountFailsTheExport) {
  auto broken = Transaction({.id = "t", .accountId = "acc-1", .amount = std::numeric_limits<double>::infinity(),
                             .date = localDate(2024, 3, 5), .description = "x", .category = "Other",
                             .currency = "EUR"});
  EXPECT_THROW(transactionsCsv({broken}, kAccounts, {}), std::invalid_argument);
}

TEST(HoldingsCsvLayout, WritesSnapshotsInMonthOrderAndAHoldingWithoutThemAsCurrent) {
  // No snapshots and an account not in kAccounts; its rate and period are set, unlike h1.
  auto rated = InvestmentHolding({.id = "h2", .accountId = "gone-broker", .symbol = "HOUSE", .name = "Flat",
                                  .assetClass = "real_estate", .units = 1, .price = 200000, .currency = "EUR",
                                  .appreciationRate = 2.5, .appreciationRatePeriod = "monthly"});
  const std::map<std::string, std::vector<DriftHoldingSnapshot>> snapshots = {
      {"h1", {snapshot("h1", "2024-03", 3), snapshot("h1", "2024-01", 1), snapshot("h1", "2024-02", 2)}}};
  // The month "2025-03" becomes the date of each holding written as current.
  const auto exported = holdingsCsv({holding("h1", "brk-1"), rated}, kAccounts, snapshots, "2025-03");
  // The count covers data rows only: three snapshots plus one current row.
  EXPECT_EQ(4, exported.rowCount);
  // Snapshots given as March, January, February come out in month order. Their rows take units,
  // price, currency and source from the snapshot, while h1's unset rate is written as 0.0 annual.
  // For the unknown account the id stands in with type broker.
  EXPECT_EQ(std::vector<std::string>({kHoldingsHeader,
                                      "2024-01,VWCE,FTSE All-World,etf,1.0,12.5,12.5,USD,0.0,annual,Broker,broker,manual",
                                      "2024-02,VWCE,FTSE All-World,etf,2.0,12.5,25.0,USD,0.0,annual,Broker,broker,manual",
                                      "2024-03,VWCE,FTSE All-World,etf,3.0,12.5,37.5,USD,0.0,annual,Broker,broker,manual",
                                      "2025-03,HOUSE,Flat,real_estate,1.0,200000.0,200000.0,EUR,2.5,monthly,"
                                      "gone-broker,broker,current"}),
            lines(exported.text));
}

}  // namespace
}  // namespace vandrelle
