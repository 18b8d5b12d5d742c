/*
 * Exports a ledger from the HoldingsTest store, imports the text back through csv_import, and
 * compares the exports made before and after. The import goes either into the same store, where
 * every row must come back as a duplicate or an update, or into a store that emptyTheStore has
 * cleared. cellsOf splits plain exports at every comma, while decodedCells uses decodeCsv for
 * texts that need quotes. The checks name the transaction columns an import does not carry over:
 * original description, tags, reconciled and linked holding id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/data_exchange/csv_export_reads.h"
#include "app/services/data_exchange/csv_import.h"
#include "platform/csv/csv_reader.h"
#include "tests/app/services/ledger/holdings_fixture.h"

namespace vandrelle {
namespace {

// The cells of each row of an export whose texts hold no comma or quote.
std::vector<std::vector<std::string>> cellsOf(const std::string& text) {
  // Starts with one row of one cell; each newline opens a new row and each comma a new cell.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  for (char c : text) {
    if (c == '\n') {
      rows.emplace_back(1);
    } else if (c == ',') {
      rows.back().emplace_back();
    } else {
      rows.back().back().push_back(c);
    }
  }
  return rows;
}

// Transactions exported, then imported back into the same store or a fresh
// one. The fresh store keeps only what the schema starts with.
class CsvExportRoundTripTest : public testkit::HoldingsTest {
 protected:
  // Two accounts, one holding with two snapshots and three transactions; t1 carries original
  // description, tags and reconciled, and t3 links to h1.
  void storeLedger() {
    await(DatabaseService::insertAccount(account("acc-1", "EUR", 0, "Conto")));
    await(DatabaseService::insertAccount(Account({.id = "brk", .name = "Broker", .type = "broker"})));
    storeHolding(InvestmentHolding({.id = "h1", .accountId = "brk", .symbol = "VWCE", .name = "FTSE All-World",
                                    .assetClass = "etf", .units = 2, .price = 10, .currency = "EUR"}));
    storeHoldingSnapshot("h1", "2024-02", 11, "manual", 2);
    storeHoldingSnapshot("h1", "2024-01", 10, "manual", 2);
    await(DatabaseService::insertTransaction(
        Transaction({.id = "t1", .accountId = "acc-1", .amount = 12.5, .date = localDate(2024, 3, 5),
                     .description = "Esselunga", .category = "Groceries", .currency = "EUR",
                     .originalDescription = "ESSELUNGA MI", .isReconciled = true, .tags = {"food"}})));
    await(DatabaseService::insertTransaction(
        Transaction({.id = "t2", .accountId = "acc-1", .amount = 2500, .date = localDate(2024, 3, 1),
                     .description = "Salary", .category = "Salary", .isIncome = true, .currency = "EUR"})));
    await(DatabaseService::insertTransaction(
        Transaction({.id = "t3", .accountId = "acc-1", .amount = 20, .date = localDate(2024, 3, 7),
                     .description = "Buy ETF", .category = "Groceries", .currency = "EUR",
                     .linkedHoldingId = "h1"})));
  }

  // Removes every row of these five tables, so an import starts with no accounts or holdings.
  void emptyTheStore() {
    await(DatabaseService::database().run([](SqlSession& session) {
      session.executeScript(
          "DELETE FROM transactions; DELETE FROM holding_snapshots; DELETE FROM investment_holdings; "
          "DELETE FROM account_snapshots; DELETE FROM accounts;");
    }));
  }

  // The parse result is copied before being moved into saveImport, so the caller still gets its
  // imported and duplicate counts.
  static CsvTransactionImportResult importTransactions(const std::string& text) {
    auto result = testkit::pumpWait(csv_import::parseCSV(text));
    const auto counts = result;
    testkit::pumpWait(csv_import::saveImport(std::move(result)));
    return counts;
  }
};

TEST_F(CsvExportRoundTripTest, TransactionsComeBackIntoAFreshStoreButForWhatTheImportDoesNotCarry) {
  storeLedger();
  // Holdings are imported first so the transaction import can link t3 to a holding that import
  // made.
  const auto holdings = await(readHoldingsExport("2024-04")).text;
  const auto exported = await(readTransactionsExport()).text;
  emptyTheStore();
  await(csv_import::parseHoldingsCSV(holdings));
  EXPECT_EQ(3, importTransactions(exported).importedCount);

  const auto before = cellsOf(exported);
  const auto after = cellsOf(await(readTransactionsExport()).text);
  ASSERT_EQ(before.size(), after.size());
  // Indexes of the transactions header for the columns the import does not carry.
  constexpr std::size_t kOriginalDescription = 2, kTags = 9, kReconciled = 10, kLinkedHoldingId = 11;
  for (std::size_t row = 0; row < before.size(); ++row) {
    ASSERT_EQ(before[row].size(), after[row].size()) << row;
    for (std::size_t column = 0; column < before[row].size(); ++column) {
      // The header row is compared in full; only data rows skip these columns.
      if (row > 0 && (column == kOriginalDescription || column == kTags || column == kReconciled ||
                      column == kLinkedHoldingId))
        continue;
      EXPECT_EQ(before[row][column], after[row][column]) << "row " << row << ", column " << column;
    }
  }
  // Rows are ordered by date: t2 (1 March) is row 1, t1 (5 March) row 2 and t3 (7 March) row 3.
  EXPECT_EQ("ESSELUNGA MI", before[2][kOriginalDescription]);
  EXPECT_NE("ESSELUNGA MI", after[2][kOriginalDescription]);
  EXPECT_EQ("", after[2][kTags]);
  EXPECT_EQ("No", after[2][kReconciled]);
  EXPECT_FALSE(after[3][kLinkedHoldingId].empty()) << "linked to the holding the import made";
  // The link points to the holding the import created, not to the original id.
  EXPECT_NE("h1", after[3][kLinkedHoldingId]);
}

// The cells of every row of an export, read as the importer reads them.
std::vector<std::vector<std::string>> decodedCells(const std::string& text) {
  const CsvTable table = decodeCsv(text);
  std::vector<std::vector<std::string>> rows;
  for (std::size_t r = 0; r < table.size(); ++r) {
    rows.emplace_back();
    // Each cell is copied into a string, so the rows do not depend on the table's lifetime.
    for (std::string_view cell : table[r]) rows.back().emplace_back(cell);
  }
  return rows;
}

// Texts that need quotes or hold what a bare reader would split at, and
// amounts whose shortest text has few or many digits, come back the same
// through an export and an import: recognised as the rows already stored,
// and written again the same from a store that did not have them (but for
// the spaces around a description, which the import trims).
TEST_F(CsvExportRoundTripTest, TrickyValuesComeBackTheSame) {
  struct Case {
    const char* description;
    double amount;
    bool isIncome;
    const char* imported = nullptr;  // the description once imported, when not the same
  };
  // Descriptions with commas, quotes, edge spaces, a newline, a carriage return and UTF-8 bytes,
  // with amounts whose shortest text has few or many digits.
  const std::vector<Case> cases = {
      {"Rent, \"May\"", 800, false},
      {" leading and trailing spaces ", 0.1, false, "leading and trailing spaces"},
      {"two\nlines and a \r return", 1234567.89, true},
      {"caff\xC3\xA8 \xE2\x98\x95; semicolon", 0.01, false},
      {"quote\" at the end\"", 12.5, true},
      {"comma,at,every,word", 100, false},
  };
  // The account name needs quoting too, and it is compared after the fresh import.
  await(DatabaseService::insertAccount(account("acc-1", "EUR", 0, "Conto, \"Main\"")));
  for (std::size_t i = 0; i < cases.size(); ++i)
    await(DatabaseService::insertTransaction(Transaction(
        {.id = "t" + std::to_string(i), .accountId = "acc-1", .amount = cases[i].amount,
         .date = localDate(2024, 3, static_cast<unsigned>(1 + i)), .description = cases[i].description,
         .category = "Other", .isIncome = cases[i].isIncome, .currency = "EUR"})));
  const auto exported = await(readTransactionsExport());
  ASSERT_EQ(static_cast<int>(cases.size()), exported.rowCount);
  const auto before = decodedCells(exported.text);
  ASSERT_EQ(cases.size() + 1, before.size());
  // Decoding gives back each stored description exactly, including its edge spaces.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].description, before[i + 1][1]) << i;

  const auto again = importTransactions(exported.text);
  EXPECT_EQ(0, again.importedCount);
  EXPECT_EQ(exported.rowCount, again.duplicateCount);

  emptyTheStore();
  // The cleared store takes every row as new.
  EXPECT_EQ(exported.rowCount, importTransactions(exported.text).importedCount);
  const auto after = decodedCells(await(readTransactionsExport()).text);
  ASSERT_EQ(before.size(), after.size());
  constexpr std::size_t kDate = 0, kDescription = 1, kAmount = 4, kType = 5, kCurrency = 6, kAccount = 7;
  for (std::size_t row = 1; row < before.size(); ++row) {
    const Case& c = cases[row - 1];
    // Only the description may differ, by the spaces the import trims.
    EXPECT_EQ(c.imported ? c.imported : c.description, after[row][kDescription]) << "row " << row;
    for (const std::size_t column : {kDate, kAmount, kType, kCurrency, kAccount})
      EXPECT_EQ(before[row][column], after[row][column]) << "row " << row << ", column " << column;
  }
}

TEST_F(CsvExportRoundTripTest, TransactionsImportedIntoTheSameStoreAreAllDuplicates) {
  storeLedger();
  const auto exported = await(readTransactionsExport());
  const auto again = importTransactions(exported.text);
  EXPECT_EQ(0, again.importedCount);
  EXPECT_EQ(exported.rowCount, again.duplicateCount);
}

TEST_F(CsvExportRoundTripTest, HoldingsImportedIntoTheSameStoreUpdateEveryRow) {
  storeLedger();
  const auto exported = await(readHoldingsExport("2024-04"));
  const auto again = await(csv_import::parseHoldingsCSV(exported.text));
  // Importing into the same store creates nothing and updates each exported row.
  EXPECT_EQ(0, again.holdingsCreated);
  EXPECT_EQ(0, again.snapshotsCreated);
  EXPECT_EQ(exported.rowCount, again.snapshotsUpdated);
}

TEST_F(CsvExportRoundTripTest, HoldingsWithSnapshotsComeBackTheSameFromAFreshStore) {
  storeLedger();
  const auto exported = await(readHoldingsExport("2024-04")).text;
  emptyTheStore();
  await(csv_import::parseHoldingsCSV(exported));
  // A holding and its snapshots exported from the cleared store give exactly the text exported
  // before.
  EXPECT_EQ(exported, await(readHoldingsExport("2024-04")).text);
}

}  // namespace
}  // namespace vandrelle
