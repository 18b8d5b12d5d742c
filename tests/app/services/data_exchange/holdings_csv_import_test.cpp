/*
 * Runs csv_import::parseHoldingsCSV end to end on the store prepared by HoldingsTest, then reads
 * accounts, holdings, snapshots and transactions back through DatabaseService. Fixture files come
 * from the directory named by VANDRELLE_CSV_FIXTURES; other files are built inline. The tests pin
 * the result counts and message and how holdings collapse to their earliest and latest rows. They
 * also pin account balances summed from holdings and a store document left unchanged by any
 * failing file. Finally, they pin progress rising through the rows, no price requests, and the
 * linking of transactions that wait for a holding.
 */
#include "app/services/data_exchange/csv_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/database/accounts_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/transactions_table.h"
#include "app/services/data_exchange/holding_import_message.h"
#include "tests/app/services/ledger/holdings_fixture.h"
#include "tests/app/services/ledger/store_rows.h"
#include "tests/support/row_progress_log.h"

namespace vandrelle::testkit {
namespace {

// Reads the fixture in binary, so its bytes and line ends reach the parser unchanged. A missing
// file fails the test but still returns empty text.
std::string fixture(const std::string& name) {
  std::ifstream file(std::string(VANDRELLE_CSV_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class HoldingsCsvImportTest : public HoldingsTest {
 protected:
  // Waits on the import task and returns its counts.
  CsvHoldingImportResult import(const std::string& text) { return await(csv_import::parseHoldingsCSV(text)); }

  // Pumps pending work until the task is ready, then waits, so any failure arrives as an exception
  // whose message is returned. Empty text means the import succeeded.
  std::string importError(const std::string& text) {
    const auto task = csv_import::parseHoldingsCSV(text);
    pumpUntil([&] { return task.isReady(); });
    try {
      task.wait();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  // The first stored account with exactly this name, or none.
  std::optional<Account> accountNamed(const std::string& name) {
    for (const auto& account : await(DatabaseService::getAccounts()))
      if (account.name() == name) return account;
    return std::nullopt;
  }

  // The first stored holding with exactly this symbol, or none.
  std::optional<InvestmentHolding> holdingWithSymbol(const std::string& symbol) {
    for (const auto& holding : await(DatabaseService::getInvestmentHoldings()))
      if (holding.symbol() == symbol) return holding;
    return std::nullopt;
  }

  // "month units price source", month ascending.
  std::vector<std::string> snapshotsOf(const std::string& holdingId) {
    std::vector<std::string> rows;
    for (const auto& row : await(DatabaseService::getSnapshotsForHolding(holdingId)))
      rows.insert(rows.begin(), row.month + " " + shortNumber(row.units) + " " + shortNumber(row.pricePerUnit) +
                                    " " + row.currency + " " + row.source);
    return rows;
  }

  // The whole store, without the time of the export.
  nlohmann::json storeDocument() {
    // exportedAt differs between any two exports, so it is removed for documents of an unchanged
    // store to compare equal.
    auto document = nlohmann::json::parse(await(DatabaseService::exportToJson()));
    document.erase("exportedAt");
    return document;
  }

  // Writes an EUR cash account row straight into the store, so a test can start from an account
  // the import did not make.
  void storeAccount(const std::string& id, const std::string& name, const std::string& type) {
    storeRow(DriftAccount{.id = id, .name = name, .type = type, .currency = "EUR", .assetClass = "cash",
                          .region = "global"});
  }
};

TEST_F(HoldingsCsvImportTest, MixedFileCreatesOneHoldingFromItsEarliestAndLatestRows) {
  const auto result = import(fixture("holdings_mixed.csv"));

  // The summary for the mixed fixture: one new holding, one updated holding, and one duplicate and
  // two rows skipped.
  EXPECT_EQ("Holdings: +1 new, 1 updated \u2022 Snapshots: +1 new, 1 updated \u2022 1 duplicates skipped \u2022 "
            "2 rows skipped",
            holdingImportMessage(result));
  EXPECT_EQ(1, result.accountsCreated);
  const auto accounts = await(DatabaseService::getAccounts());
  ASSERT_EQ(1u, accounts.size());
  EXPECT_EQ("Broker One", accounts[0].name());
  EXPECT_EQ("broker", accounts[0].type());
  EXPECT_EQ("EUR", accounts[0].currency());
  EXPECT_EQ("Imported", accounts[0].institution());
  // The balance is the holding's latest 10 units × 110 = 1100.
  EXPECT_DOUBLE_EQ(1100.0, accounts[0].balance());

  const auto holdings = await(DatabaseService::getInvestmentHoldings());
  ASSERT_EQ(1u, holdings.size());
  const auto& etf = holdings[0];
  EXPECT_EQ("VWCE", etf.symbol());
  EXPECT_EQ("Vanguard FTSE All-World", etf.name());
  EXPECT_EQ(accounts[0].id(), etf.accountId());
  EXPECT_DOUBLE_EQ(10.0, etf.units());
  EXPECT_DOUBLE_EQ(110.0, etf.price());
  // The cost basis comes from the earliest row, 8 × 100 = 800, dated 2024-01-01. Units and price
  // come from the latest row, in March.
  EXPECT_DOUBLE_EQ(800.0, etf.costBasis());
  ASSERT_TRUE(etf.acquisitionDate());
  EXPECT_EQ("2024-01-01T00:00:00.000", toIsoString(*etf.acquisitionDate()));
  EXPECT_FALSE(etf.appreciationRate());
  EXPECT_EQ("annual", etf.appreciationRatePeriod());
  EXPECT_EQ(Clock::now(), etf.lastUpdated());
  EXPECT_EQ((std::vector<std::string>{"2024-01 8 100 EUR auto", "2024-03 10 110 EUR manual"}), snapshotsOf(etf.id()));
}

TEST_F(HoldingsCsvImportTest, EuropeanFileReadsSemicolonsDecimalCommasIsinsNamesAndDebts) {
  const auto result = import(fixture("holdings_eu.csv"));

  // A new holding's first snapshot is counted as updated, not created. So four new holdings give
  // snapshotsUpdated 4 and snapshotsCreated 0.
  EXPECT_EQ((CsvHoldingImportResult{.holdingsCreated = 4, .snapshotsUpdated = 4, .accountsCreated = 2}), result);
  const auto vwce = holdingWithSymbol("VWCE");
  ASSERT_TRUE(vwce);
  EXPECT_DOUBLE_EQ(1234.5, vwce->units()) << "the quoted \"1.234,50\"";
  EXPECT_DOUBLE_EQ(101.2, vwce->price());
  EXPECT_DOUBLE_EQ(1234.5 * 101.2, vwce->costBasis()) << "an empty value is units × price";
  EXPECT_EQ("2024-01-31T00:00:00.000", toIsoString(*vwce->acquisitionDate()));
  const auto world = holdingWithSymbol("IE00B4L5Y983");
  ASSERT_TRUE(world) << "an ISIN without ticker is the symbol";
  EXPECT_EQ("iShares Core MSCI World", world->name());
  EXPECT_DOUBLE_EQ(805.0, world->costBasis());
  const auto gold = holdingWithSymbol("Gold coins");
  ASSERT_TRUE(gold) << "a name alone is the symbol";
  EXPECT_EQ("Gold coins", gold->name());
  EXPECT_EQ("commodity", gold->assetClass());
  const auto loan = holdingWithSymbol("Home loan");
  ASSERT_TRUE(loan);
  EXPECT_EQ("debt", loan->assetClass());
  EXPECT_DOUBLE_EQ(150000.0, loan->price());

  const auto depot = accountNamed("Depot EU");
  ASSERT_TRUE(depot);
  EXPECT_EQ("broker", depot->type());
  // Depot EU holds VWCE, the world ETF and the gold: 1234.5 × 101.2 = 124931.4, plus 10 × 80.5 =
  // 805, plus 2 × 1950 = 3900.
  EXPECT_DOUBLE_EQ(1234.5 * 101.2 + 10 * 80.5 + 2 * 1950.0, depot->balance());
  const auto mortgage = accountNamed("Home Loan");
  ASSERT_TRUE(mortgage);
  EXPECT_EQ("line_of_credit", mortgage->type());
  // The loan is a debt, so its account's balance is its value negated.
  EXPECT_DOUBLE_EQ(-150000.0, mortgage->balance());
  EXPECT_EQ(mortgage->id(), loan->accountId());
}

// "Security name" is the file's only header for the security, so it names
// both the ticker and the name; "Asset type" is only the class.
TEST_F(HoldingsCsvImportTest, BrokerStatementKeepsEverySecurityOfOneTypeApart) {
  const auto result = import(fixture("holdings_broker_statement.csv"));

  EXPECT_EQ((CsvHoldingImportResult{.holdingsCreated = 2,
                                    .holdingsUpdated = 2,
                                    .snapshotsCreated = 2,
                                    .snapshotsUpdated = 2,
                                    .accountsCreated = 1}),
            result);
  // The asset type "Share" must not become a symbol; each security keeps its own name.
  EXPECT_FALSE(holdingWithSymbol("Share"));
  const auto sap = holdingWithSymbol("SAP SE");
  const auto siemens = holdingWithSymbol("Siemens AG");
  ASSERT_TRUE(sap);
  ASSERT_TRUE(siemens);
  EXPECT_EQ("stocks", sap->assetClass());
  EXPECT_DOUBLE_EQ(190.0, sap->price());
  // SAP's cost basis is its January row's 10 × 180.5 = 1805, and Siemens' is 5 × 170 = 850. Units
  // and price come from February.
  EXPECT_DOUBLE_EQ(1805.0, sap->costBasis());
  EXPECT_DOUBLE_EQ(6.0, siemens->units());
  EXPECT_DOUBLE_EQ(172.0, siemens->price());
  EXPECT_DOUBLE_EQ(850.0, siemens->costBasis());
  EXPECT_EQ((std::vector<std::string>{"2024-01 10 180.5 EUR manual", "2024-02 10 190 EUR manual"}),
            snapshotsOf(sap->id()));
  EXPECT_EQ((std::vector<std::string>{"2024-01 5 170 EUR manual", "2024-02 6 172 EUR manual"}),
            snapshotsOf(siemens->id()));
  const auto depot = accountNamed("Depot DE");
  ASSERT_TRUE(depot);
  // 10 × 190 + 6 × 172 = 2932.
  EXPECT_DOUBLE_EQ(10 * 190.0 + 6 * 172.0, depot->balance());
}

TEST_F(HoldingsCsvImportTest, ExportLayoutImportedTwiceUpdatesEveryRowTheSecondTime) {
  const auto first = import(fixture("holdings_export.csv"));
  EXPECT_EQ((CsvHoldingImportResult{.holdingsCreated = 3,
                                    .holdingsUpdated = 4,
                                    .snapshotsCreated = 2,
                                    .snapshotsUpdated = 5,
                                    .accountsCreated = 2}),
            first)
      << "the flat's rate timeline and each new holding's first snapshot are rewritten, not doubled";
  const auto afterFirst = storeDocument();

  const auto second = import(fixture("holdings_export.csv"));

  // Every one of the seven rows now matches a holding and snapshot already stored, so all counts
  // are updates and none are creations.
  EXPECT_EQ((CsvHoldingImportResult{.holdingsUpdated = 7, .snapshotsUpdated = 7}), second);
  EXPECT_EQ(afterFirst, storeDocument()) << "the same rows again change nothing";
  const auto flat = holdingWithSymbol("Flat in Lyon");
  ASSERT_TRUE(flat);
  // The flat's auto snapshots grow at its 3% annual rate: 250000 × 0.03 / 12 = 625 a month, so
  // January's 250000 becomes 250625, then 251250.
  EXPECT_EQ((std::vector<std::string>{"2024-01 1 250000 EUR manual", "2024-02 1 250625 EUR auto",
                                      "2024-03 1 251250 EUR auto", "2024-04 1 251879.691406 EUR auto"}),
            snapshotsOf(flat->id()));
  EXPECT_EQ(3.0, flat->appreciationRate());
  EXPECT_DOUBLE_EQ(251250.0, flat->price()) << "its latest row";
  const auto bond = holdingWithSymbol("BND");
  ASSERT_TRUE(bond);
  EXPECT_EQ((std::vector<std::string>{"2024-04 20 72.5 EUR manual"}), snapshotsOf(bond->id()))
      << "the export's \"current\" reads back as \"manual\"";
  const auto broker = accountNamed("Broker One");
  ASSERT_TRUE(broker);
  EXPECT_EQ("USD", broker->currency());
  // The account is in USD, so the EUR bonds' 20 × 72.5 = 1450 enter at the fetched rate of 1.1,
  // beside 12 × 170 of the other holding. EXPECT_NEAR absorbs the rounding of the product.
  EXPECT_NEAR(12 * 170 + 1450 * 1.1, broker->balance(), 1e-9) << "EUR bonds in a USD account, at the rate fetched";
}

TEST_F(HoldingsCsvImportTest, TwoStoredSnapshotsOfOneMonthFailTheWholeImportNamingHoldingAndMonth) {
  storeAccount("a1", "Broker One", "broker");
  storeRow(DriftInvestmentHolding{.id = "h1", .accountId = "a1", .symbol = "VWCE", .name = "All-World",
                                  .assetClass = "etf", .region = "global", .units = 5, .price = 90,
                                  .currency = "EUR"});
  storeHoldingSnapshot("h1", "2024-01", 90, "manual", 5);
  // Two stored snapshots now share h1's 2024-01. The import reaches that month only on its third
  // row, after writing a new account, a holding and 2023-12 snapshots, and all of those must be
  // undone.
  storeHoldingSnapshot("h1", "2024-01", 91, "auto", 5);
  const auto before = storeDocument();

  const std::string error = importError(
      "Date,Ticker,Units,Price,Account\n"
      "2023-12,NEW,1,10,Somewhere New\n"
      "2023-12,VWCE,6,95,Broker One\n"
      "2024-01,VWCE,8,100,Broker One\n");

  // The error quotes the holding's symbol and names the month.
  EXPECT_NE(std::string::npos, error.find("\"VWCE\"")) << error;
  EXPECT_NE(std::string::npos, error.find("2024-01")) << error;
  EXPECT_EQ(before, storeDocument()) << "the account, holding and snapshots written before are rolled back";
}

TEST_F(HoldingsCsvImportTest, DateCountBeyondTheRepresentableRangeFailsTheWholeImport) {
  const auto before = storeDocument();

  // The second date cell is a count beyond the representable range. The error quotes that cell,
  // and the first row's writes are rolled back with it.
  const std::string error = importError(
      "Date,Ticker,Units,Price,Account\n"
      "2024-01,VWCE,8,100,Broker One\n"
      "10000000000000000,VWCE,9,101,Broker One\n");

  EXPECT_NE(std::string::npos, error.find("10000000000000000")) << error;
  EXPECT_EQ(before, storeDocument());
}

TEST_F(HoldingsCsvImportTest, ACellBeyondTheImportBoundFailsTheWholeImportSayingWhere) {
  const auto before = storeDocument();

  const std::string error =
      importError("Date,Ticker,Units,Price,Account\n2024-01,VWCE,8,100," + std::string(20000, 'B') + "\n");

  // The header is row 1, so the only data row is row 2, and the 20000-character Account cell is
  // column 5.
  EXPECT_NE(std::string::npos, error.find("Row 2, column 5 of the file holds 20000 characters")) << error;
  EXPECT_EQ(before, storeDocument());
}

// An account named in bytes that are not UTF-8 would be a row no backup can write.
TEST_F(HoldingsCsvImportTest, ACellThatIsNotUtf8FailsTheWholeImportAndTheStoreStillExports) {
  const auto before = storeDocument();

  // The byte 0xFF never appears in UTF-8 text, so the account cell cannot be written as text.
  const std::string error = importError("Date,Ticker,Units,Price,Account\n2024-01,VWCE,8,100,Broker \xFF\n");

  EXPECT_NE(std::string::npos, error.find("Row 2, column 5 of the file is not UTF-8 text")) << error;
  EXPECT_EQ(before, storeDocument());
}

TEST_F(HoldingsCsvImportTest, StoredAccountIsRetypedOnlyByATypeCellThatNamesAType) {
  struct Case {
    const char* label;
    const char* file;
    const char* expectedType;
  };
  // Each case starts from one stored "Everyday" checking account, matched by name in any case, so
  // no case creates an account. Only a type cell naming a known type, here Savings, changes the
  // stored type; a debt class alone does not.
  const Case cases[] = {
      {"no type column", "Date,Ticker,Units,Price,Account\n2024-01,VWCE,1,10,Everyday\n", "checking"},
      {"an empty cell", "Date,Ticker,Units,Price,Account,Account Type\n2024-01,VWCE,1,10,Everyday,\n", "checking"},
      {"an unknown type", "Date,Ticker,Units,Price,Account,Account Type\n2024-01,VWCE,1,10,everyday,Current\n",
       "checking"},
      {"a debt class without type", "Date,Ticker,Class,Units,Price,Account\n2024-01,LOAN,Loan,1,10,Everyday\n",
       "checking"},
      {"a known type", "Date,Ticker,Units,Price,Account,Account Type\n2024-01,VWCE,1,10,EVERYDAY,Savings\n",
       "savings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Holdings are deleted before the accounts they belong to, so each case starts from an empty
    // store.
    await(DatabaseService::database().run([](SqlSession& session) {
      InvestmentHoldingsTable::instance().deleteAll(session);
      AccountsTable::instance().deleteAll(session);
    }));
    storeAccount("a1", "Everyday", "checking");

    const auto result = import(c.file);

    EXPECT_EQ(0, result.accountsCreated);
    const auto accounts = await(DatabaseService::getAccounts());
    ASSERT_EQ(1u, accounts.size());
    EXPECT_EQ(c.expectedType, accounts[0].type());
  }
}

TEST_F(HoldingsCsvImportTest, ImportRequestsNoPrice) {
  // Prices are served for symbols both fixtures contain, so any lookup by the import would be
  // recorded as a request.
  servePrice("VWCE", localDate(2024, 3, 1), 1.0);
  servePrice("AAPL", localDate(2024, 1, 1), 1.0);

  import(fixture("holdings_mixed.csv"));
  import(fixture("holdings_export.csv"));

  const auto requests = prices_.requests();
  // gtest streams the message only when the expectation fails, so front() is reached only when a
  // request exists.
  EXPECT_TRUE(requests.empty()) << requests.size() << " requests, the first for " << requests.front().target;
}

TEST_F(HoldingsCsvImportTest, ImportLinksTransactionsWaitingForTheHoldingsItCreates) {
  storeAccount("cash", "Cash", "checking");
  // The metadata names the waiting holding by symbol, in lower case, and by account name. After
  // the import, the transaction holds VWCE's id, the symbol key is gone, and the time of
  // resolution is stamped from the clock.
  storeRow(DriftTransaction{.id = "t1", .accountId = "cash", .amount = 800, .date = "2024-01-15T00:00:00.000",
                            .description = "Buy VWCE", .category = "Investments", .currency = "EUR", .tags = "",
                            .metadata = R"({"import_source":"csv","import_linked_holding_symbol":"vwce",)"
                                        R"("import_linked_holding_account":"Broker One"})"});

  import(fixture("holdings_mixed.csv"));

  const auto transactions = rowsOf<DriftTransaction>();
  ASSERT_EQ(1u, transactions.size());
  EXPECT_EQ(holdingWithSymbol("VWCE")->id(), transactions[0].linkedHoldingId);
  const auto metadata = nlohmann::json::parse(*transactions[0].metadata);
  EXPECT_FALSE(metadata.contains("import_linked_holding_symbol"));
  EXPECT_EQ(toIsoString(Clock::now()), metadata.value("import_linked_holding_resolved_at", ""));
}

TEST_F(HoldingsCsvImportTest, ImportTellsTheFileRowsGoneThroughRisingToAllOfThem) {
  // Three holdings over 40 months; every 15th row without a date, every 20th
  // a repeat of the row before (two rows would be both: they repeat).
  std::string file = "Date,Ticker,Units,Price,Account\n";
  std::string previous;
  for (int i = 0; i < 120; ++i) {
    // Row i falls in month i / 3 and belongs to holding T(i % 3), with 1 + i units, so the months
    // run from 2020-01 through 2023-04.
    const int month = i / 3;
    std::string row = std::to_string(2020 + month / 12) + "-" + (month % 12 < 9 ? "0" : "") +
                      std::to_string(month % 12 + 1) + ",T" + std::to_string(i % 3) + "," + std::to_string(1 + i) +
                      ",10,Broker One\n";
    // Rows 14, 29 … 119 are 8 dateless rows. Rows 19, 39 … 119 are 6 repeats, and rows 59 and 119
    // are both, counting as repeats. That leaves 6 skipped, 6 duplicates and 108 rows written.
    if (i % 15 == 14) row = ",T9,1,1,Broker One\n";
    if (i % 20 == 19) row = previous;
    file += row;
    previous = row;
  }
  testkit::RowProgressLog log;

  const auto result = await(csv_import::parseHoldingsCSV(file, log.progress()));

  EXPECT_EQ(6, result.skippedRows);
  EXPECT_EQ(6, result.duplicateCount);
  EXPECT_EQ(3, result.holdingsCreated);
  log.expectRisingTo(120, 0, 2);
  EXPECT_EQ(110u, log.counts().size()) << "from none, after each of the 108 rows written, then all";
}

TEST_F(HoldingsCsvImportTest, FileWithoutDataRowsCountsNothingAndWritesNothing) {
  storeAccount("a1", "Broker One", "broker");
  storeRow(DriftInvestmentHolding{.id = "h1", .accountId = "a1", .symbol = "VWCE", .name = "All-World",
                                  .assetClass = "etf", .region = "global", .currency = "EUR"});
  storeRow(DriftTransaction{.id = "t1", .accountId = "a1", .amount = 5, .date = "2024-01-15T00:00:00.000",
                            .description = "Buy", .category = "Investments", .currency = "EUR", .tags = "",
                            .metadata = R"({"import_linked_holding_symbol":"VWCE"})"});
  const auto before = storeDocument();

  // Empty text, a header without rows, and one line with no header to match all return a default
  // result.
  for (const char* text : {"", "Date,Ticker,Units,Price\n", "just one line"}) {
    EXPECT_EQ(CsvHoldingImportResult{}, import(text)) << text;
  }
  EXPECT_EQ(before, storeDocument()) << "not even the pending link is resolved";
}

}  // namespace
}  // namespace vandrelle::testkit
