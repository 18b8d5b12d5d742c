#include <gtest/gtest.h>

#include <string>

#include "app/services/data_exchange/csv_export_reads.h"
#include "tests/app/services/ledger/holdings_fixture.h"

namespace vandrelle {
namespace {

class CsvExportReadsTest : public testkit::HoldingsTest {};

TEST_F(CsvExportReadsTest, EmptyStoreGivesNoRows) {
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

TEST_F(CsvExportReadsTest, HoldingsExportReadsEveryHoldingsSnapshotsInMonthOrder) {
  await(DatabaseService::insertAccount(account("brk", "EUR", 0, "Broker")));
  storeHolding(holding("h1", "brk", "etf", 2, 10));
  storeHolding(holding("h2", "brk", "etf", 3, 20));
  storeHoldingSnapshot("h1", "2024-02", 11, "manual", 2);
  storeHoldingSnapshot("h1", "2024-01", 10, "auto", 2);
  const auto exported = await(readHoldingsExport("2024-04"));
  EXPECT_EQ(3, exported.rowCount) << exported.text;
  const auto january = exported.text.find("\n2024-01,");
  const auto february = exported.text.find("\n2024-02,");
  ASSERT_NE(std::string::npos, january) << exported.text;
  EXPECT_LT(january, february);
  EXPECT_NE(std::string::npos, exported.text.find(",current")) << exported.text;
}

}  // namespace
}  // namespace vandrelle
