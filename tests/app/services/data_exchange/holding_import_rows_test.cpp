/*
 * Tests HoldingImportReader over tables built by decodeCsv. It covers which order of day and month
 * a date column is read in, how headers map to roles, and how symbol, market value and account
 * fall back. It also covers which rows count as skipped or duplicate. The read helper drains
 * next() into a vector and reads the two counters only after next() has returned false.
 */
#include "app/services/data_exchange/holding_import_rows.h"

#include <gtest/gtest.h>

#include "platform/csv/csv_reader.h"

namespace vandrelle {
namespace {

// Every row a reader gives, with its counts.
struct ReadFile {
  std::vector<HoldingImportRow> rows;
  int skippedRows = 0;
  int duplicateCount = 0;
};

// The text is moved into decodeCsv. One HoldingImportRow is refilled by each next(), and push_back
// stores a copy of each state.
ReadFile read(std::string text) {
  const CsvTable table = decodeCsv(std::move(text));
  HoldingImportReader reader(table);
  ReadFile file;
  HoldingImportRow row;
  while (reader.next(row)) file.rows.push_back(row);
  file.skippedRows = reader.skippedRows();
  file.duplicateCount = reader.duplicateCount();
  return file;
}

// Collects the "YYYY-MM" month of each row, in reading order.
std::vector<std::string> months(const ReadFile& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows.rows) out.push_back(row.month);
  return out;
}

TEST(HoldingImportRows, ReadsTheDateColumnInTheFilesOwnOrder) {
  // 03/05/2024 alone could be either order. 04/13/2024 has 13 in its second field, so both rows
  // are read month first, giving 2024-03 and 2024-04.
  EXPECT_EQ((std::vector<std::string>{"2024-03", "2024-04"}),
            months(read("Date,Ticker\n03/05/2024,A\n04/13/2024,B\n")))
      << "one second field above 12 makes the whole column month first";
  // Here 13 is in the first field, so the column is day first and 03/05/2024 becomes May.
  EXPECT_EQ((std::vector<std::string>{"2024-05", "2024-04"}),
            months(read("Date,Ticker\n03/05/2024,A\n13/04/2024,B\n")));
}

TEST(HoldingImportRows, ExactHeadersWinOverHeadersThatContainAnotherRolesAlias) {
  // "Account Type" and "Asset Class" contain the words of other roles, but the exact "Account"
  // header still supplies the name. The class cell is lowered to "bonds", and the type cell is
  // kept as given.
  const auto rows = read("Account Type,Account,Asset Class,Ticker,Date\nsavings,Main,Bonds,BND,2024-01\n");
  ASSERT_EQ(1u, rows.rows.size());
  EXPECT_EQ("Main", rows.rows[0].accountName);
  EXPECT_EQ("BND", rows.rows[0].symbol);
  EXPECT_EQ("bonds", rows.rows[0].assetClass);
  EXPECT_EQ("savings", rows.rows[0].namedAccountType);
}

TEST(HoldingImportRows, SymbolFallsBackFromTickerToIsinToName) {
  const auto rows = read(
      "Date,Ticker,ISIN,Name\n"
      "2024-01,AAA,IE1,Alpha\n"
      "2024-01,,IE2,Beta\n"
      "2024-01,,,Gamma\n"
      "2024-01,,,\n"
      "2024-01,  ,  ,  \n");
  std::vector<std::string> symbols;
  for (const auto& row : rows.rows) symbols.push_back(row.symbol);
  // Blank cells count as empty, so the last two rows have no ticker, ISIN or name. Both are
  // skipped rather than read.
  EXPECT_EQ((std::vector<std::string>{"AAA", "IE2", "Gamma"}), symbols);
  EXPECT_EQ(2, rows.skippedRows);
}

TEST(HoldingImportRows, DuplicatesMatchMonthAccountSymbolUnitsAndPriceInAnyCase) {
  // Rows 1 and 2 match: same month, the symbol and account differing only in case, and units equal
  // to six decimals. The source takes no part in the match. Row 3 differs in price and row 4 in
  // account, so just one duplicate is counted.
  const auto rows = read(
      "Date,Ticker,Units,Price,Account,Source\n"
      "2024-01-15,VWCE,8,100,Broker,manual\n"
      "2024-01-31,vwce,8.0000001,100,BROKER,auto\n"  // same month, units equal to six decimals
      "2024-01-02,VWCE,8,100.5,Broker,manual\n"
      "2024-01-02,VWCE,8,100,Other,manual\n");
  EXPECT_EQ(1, rows.duplicateCount);
  EXPECT_EQ(3u, rows.rows.size());
}

TEST(HoldingImportRows, MarketValueFallsBackToUnitsTimesPriceAndAccountToImportedAssets) {
  // Row X has no market value, so it gets 4 × 2.5 = 10. Row Y's -3 is not above 0 and is replaced
  // the same way. Class "Mortgage" becomes debt in a line_of_credit account. An empty class gives
  // stocks in a broker account, with EUR as the currency.
  const auto rows = read("Date,Ticker,Units,Price,Market Value,Class\n2024-01,X,4,2.5,,Mortgage\n2024-01,Y,4,2.5,-3,\n");
  ASSERT_EQ(2u, rows.rows.size());
  EXPECT_DOUBLE_EQ(10.0, rows.rows[0].marketValue);
  EXPECT_DOUBLE_EQ(10.0, rows.rows[1].marketValue) << "a value not above 0 too";
  EXPECT_EQ("Imported Assets", rows.rows[0].accountName);
  EXPECT_EQ("debt", rows.rows[0].assetClass);
  EXPECT_EQ("line_of_credit", rows.rows[0].accountType);
  EXPECT_FALSE(rows.rows[0].namedAccountType);
  EXPECT_EQ("stocks", rows.rows[1].assetClass);
  EXPECT_EQ("broker", rows.rows[1].accountType);
  EXPECT_EQ("EUR", rows.rows[1].currency);
}

TEST(HoldingImportRows, NamedHoldingsListEachAccountAndSymbolOnceInAnyCase) {
  const CsvTable table = decodeCsv(
      "Date,Ticker,Name,Account\n"
      "2024-01,VWCE,,Broker\n"
      "2024-02,vwce,,BROKER\n"
      ",,Gold,\n"
      "2024-01,VWCE,,Other\n");
  // Each pair of lowered account and symbol is listed once, so the BROKER/vwce row adds nothing
  // new. The dateless Gold row is still listed, under "imported assets".
  EXPECT_EQ((std::vector<NamedHolding>{{"broker", "vwce"}, {"imported assets", "gold"}, {"other", "vwce"}}),
            HoldingImportReader(table).namedHoldings());
}

}  // namespace
}  // namespace vandrelle
