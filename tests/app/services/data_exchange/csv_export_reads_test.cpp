/*
 * Runs readTransactionsExport and readHoldingsExport against the database set up by the
 * HoldingsTest fixture. storeRaw writes rows straight through SQL, so values of other types and
 * date forms than the app writes can be checked. exportedRows drops the header and splits the rest
 * into rows. Cases cover an empty store, the account name lookup, conversion and time ordering of
 * raw values, a date no read accepts, and holding snapshots in month order beside a current row.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/data_exchange/csv_export_reads.h"
#include "tests/app/services/ledger/holdings_fixture.h"

namespace vandrelle {
namespace {

class CsvExportReadsTest : public testkit::HoldingsTest {
 protected:
  // A row put in by SQL, as another program or an old version may have
  // written it; `values` are the SQL of date, description,
  // original_description, category, amount, is_income, tags.
  void storeRaw(const std::string& id, const std::string& values) {
    // The values are pasted into the statement as SQL literals; the account id and currency are
    // fixed.
    await(DatabaseService::database().run([&](SqlSession& session) {
      session.execute("INSERT INTO transactions (id, account_id, currency, date, description, "
                      "original_description, category, amount, is_income, tags) VALUES ('" +
                      id + "', 'acc-1', 'EUR', " + values + ")");
    }));
  }

  std::vector<std::string> exportedRows() {
    // Split at each newline; the first element is the header and is erased below.
    std::vector<std::string> rows(1);
    for (char c : await(readTransactionsExport()).text) {
      if (c == '\n') rows.emplace_back(); else rows.back() += c;
    }
    rows.erase(rows.begin());
    return rows;
  }
};

TEST_F(CsvExportReadsTest, EmptyStoreGivesNoRows) {
  // Both exports give no rows, whatever month is passed for current holdings.
  EXPECT_EQ(0, await(readTransactionsExport()).rowCount);
  EXPECT_EQ(0, await(readHoldingsExport("2024-04")).rowCount);
}

TEST_F(CsvExportReadsTest, TransactionsExportNamesTheStoredAccount) {
  await(DatabaseService::insertAccount(account("acc-1", "EUR", 0, "Conto")));
  await(DatabaseService::insertTransaction(transaction("t1", "acc-1", 12.5, false)));
  const auto exported = await(readTransactionsExport());
  EXPECT_EQ(1, exported.rowCount);
  EXPECT_NE(std::string::npos, exported.text.find("\n2024-04-01T00:00:00.000,")) << exported.text;
  EXPECT_NE(std::string::npos, exported.text.find(",12.5,Expense,EUR,Conto,")) << exported.text;
}

// Stored values of other kinds or forms than the app writes read as the
// ledger reads them: converted by the store's rule, dates of any form it
// takes ordered by their time.
TEST_F(CsvExportReadsTest, TransactionsExportReadsStoredValuesOfEveryKindAsTheLedgerDoes) {
  await(DatabaseService::insertAccount(account("acc-1", "EUR", 0, "Conto")));
  struct Case {
    std::string values;
    std::string expectedRow;
  };
  // A number stored as the description comes out as its text, NULL becomes an empty cell, and
  // '12.5' as text reads as an amount. Commas in tags become bars with empty tags kept ('a,,b'
  // gives a||b), and a compact '20240301' date reads as midnight.
  const std::vector<Case> cases = {
      {"'2024-03-05 10:00', 42, NULL, 'Other', '12.5', 0, 'a,,b'",
       "2024-03-05T10:00:00.000,42,,Other,12.5,Expense,EUR,Conto,checking,a||b,No,,,,"},
      {"'2024-03-05T09:00:00.000', ' Rent, \"May\"', 'RENT', 'Housing', 800, '1', 'x,'",
       "2024-03-05T09:00:00.000,\" Rent, \"\"May\"\"\",RENT,Housing,800.0,Income,EUR,Conto,checking,x|,No,,,,"},
      {"'20240301', 'Early', '', 'Other', 0.1, 1.0, ''",
       "2024-03-01T00:00:00.000,Early,,Other,0.1,Income,EUR,Conto,checking,,No,,,,"},
      {"'2024-03-05T23:59:59.000001Z', 'Late', NULL, 'Other', 5, 0, 'single'",
       ""},
  };
  // Stored in case order, but the export orders them by time.
  for (std::size_t i = 0; i < cases.size(); ++i) storeRaw("raw-" + std::to_string(i), cases[i].values);
  const auto rows = exportedRows();
  // Case 2 (1 March) comes first, then case 1 at 09:00, then case 0 at 10:00, then case 3 late on
  // 5 March.
  ASSERT_EQ(cases.size(), rows.size());
  EXPECT_EQ(cases[2].expectedRow, rows[0]);
  EXPECT_EQ(cases[1].expectedRow, rows[1]);
  EXPECT_EQ(cases[0].expectedRow, rows[2]);
  // Only the cells after the date are compared for this row.
  EXPECT_TRUE(rows[3].ends_with(",Late,,Other,5.0,Expense,EUR,Conto,checking,single,No,,,,")) << rows[3];
}

TEST_F(CsvExportReadsTest, TransactionsExportFailsOnAStoredDateNoReadTakes) {
  await(DatabaseService::insertAccount(account("acc-1", "EUR", 0, "Conto")));
  storeRaw("good", "'2024-03-05T09:00:00.000', 'Fine', NULL, 'Other', 1, 0, ''");
  storeRaw("bad", "'yesterday', 'Odd', NULL, 'Other', 1, 0, ''");
  // One unreadable date fails the whole export; the error quotes the stored text.
  try {
    await(readTransactionsExport());
    FAIL() << "the export went through";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ("Invalid date-time text: \"yesterday\"", error.what());
  }
}

TEST_F(CsvExportReadsTest, HoldingsExportReadsEveryHoldingsSnapshotsInMonthOrder) {
  await(DatabaseService::insertAccount(account("brk", "EUR", 0, "Broker")));
  // Two holdings but only h1 has snapshots, so the export has h1's two snapshot rows plus one
  // current row for h2.
  storeHolding(holding("h1", "brk", "etf", 2, 10));
  storeHolding(holding("h2", "brk", "etf", 3, 20));
  storeHoldingSnapshot("h1", "2024-02", 11, "manual", 2);
  storeHoldingSnapshot("h1", "2024-01", 10, "auto", 2);
  const auto exported = await(readHoldingsExport("2024-04"));
  EXPECT_EQ(3, exported.rowCount) << exported.text;
  // The leading newline makes each search match only at the start of a row.
  const auto january = exported.text.find("\n2024-01,");
  const auto february = exported.text.find("\n2024-02,");
  ASSERT_NE(std::string::npos, january) << exported.text;
  EXPECT_LT(january, february);
  EXPECT_NE(std::string::npos, exported.text.find(",current")) << exported.text;
}

}  // namespace
}  // namespace vandrelle
