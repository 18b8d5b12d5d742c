/*
 * Tests the CSV transaction import end to end. csv_import::parseCSV reads a file into a result
 * holding the transactions, the counts, the accounts to create or retype and the rules to store,
 * and writes nothing. csv_import::saveImport then writes that result into the ledger store and the
 * preference store. The fixture gives every test both stores and the fixed clock. Tests compare
 * the parse result, then the stored accounts, transactions and rules after the save, or compare
 * everything() before and after to prove that nothing was written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/services/app_storage.h"
#include "app/services/data_exchange/csv_import.h"
#include "app/services/preference_keys.h"
#include "platform/clock/iso_date_time.h"
#include "tests/app/services/ledger/holdings_fixture.h"
#include "tests/support/row_progress_log.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

// The clock of every ledger test, as the metadata shows it.
constexpr char kImportedAt[] = "2024-04-15T12:00:00.000";

// Reads the fixture in binary mode, so carriage returns inside a file such as split_cr.csv reach
// the parser unchanged. A missing fixture throws instead of giving an empty file.
std::string fixture(const std::string& name) {
  std::ifstream file(std::string(VANDRELLE_CSV_FIXTURES) + "/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("Missing fixture " + name);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The message a task failed with, "" when it succeeded.
template <class T>
std::string failureOf(const Task<T>& task) {
  // Drives the task to completion. A task that throws gives its what() text, so a test can search
  // the message without a try block of its own.
  try {
    testkit::pumpWait(task);
    return "";
  } catch (const std::exception& error) {
    return error.what();
  }
}

// The metadata each imported row carries. The time is the fixed test clock, so rows can be
// compared with ==.
Json importMetadata() { return Json{{"import_source", "csv"}, {"imported_at", kImportedAt}}; }

// Metadata of a row whose holding could not be linked when the file was read. It is the import
// metadata plus the holding id, symbol, name and account taken from the file, so the write can try
// the link again later.
Json pendingMetadata(const std::string& id, const std::string& symbol, const std::string& name,
                     const std::string& account) {
  Json metadata = importMetadata();
  metadata["import_linked_holding_id"] = id;
  metadata["import_linked_holding_symbol"] = symbol;
  metadata["import_linked_holding_name"] = name;
  metadata["import_linked_holding_account"] = account;
  return metadata;
}

// A ledger store, a loaded preference store and the fixed clock; shorthands
// for reading and writing an import and for looking at the store after.
class CsvImportServiceTest : public testkit::HoldingsTest {
 protected:
  // Loads the preference store before any test, since storedRules and the rule writes of
  // saveImport need it ready.
  CsvImportServiceTest() { await(AppStorage::init()); }

  // parse returns the plan without writing, and save writes a plan and returns the count the tests
  // expect. importText does both and returns the plan, dropping the count that save returns.
  CsvTransactionImportResult parse(const std::string& text) { return await(csv_import::parseCSV(text)); }
  int save(CsvTransactionImportResult result) { return await(csv_import::saveImport(std::move(result))); }
  CsvTransactionImportResult importText(const std::string& text) {
    auto result = parse(text);
    save(result);
    return result;
  }

  std::vector<Account> accounts() { return await(DatabaseService::getAccounts()); }
  // Matches the name exactly and case by case. It throws when no stored account has that name, so
  // a test that expects an account fails loudly.
  Account storedAccount(const std::string& name) {
    for (const auto& account : accounts())
      if (account.name() == name) return account;
    throw std::runtime_error("No account named " + name);
  }
  std::vector<Transaction> storedTransactions() { return await(DatabaseService::getTransactions()); }
  // The whole store and the preferences, as one text to compare before and after.
  std::string everything() { return await(DatabaseService::exportToJson()); }
  // Empty when no rules were ever written; several tests rely on that to show that nothing was
  // learned.
  static std::optional<std::string> storedRules() {
    return AppStorage::getString(preference_keys::kUserCategorizationRules);
  }
  void storeAccount(const std::string& id, const std::string& name, const std::string& type) {
    await(DatabaseService::insertAccount(Account({.id = id, .name = name, .type = type})));
  }
  void storeHoldingNamed(const std::string& id, const std::string& accountId, const std::string& symbol,
                         const std::string& name) {
    storeHolding(InvestmentHolding({.id = id, .accountId = accountId, .symbol = symbol, .name = name,
                                    .assetClass = "stocks", .units = 1, .price = 100, .currency = "EUR"}));
  }
};

struct ExpectedRow {
  LocalDateTime date;
  std::string description;
  double amount;
  bool isIncome;
  std::string category;
};

// Compares the rows in order and also checks what every imported row shares: the original
// description equals the description, the id has 36 characters, and there is no reconciled flag,
// receipt or tag. ASSERT_EQ on the size stops the test before the indexing can overrun.
void expectRows(const std::vector<ExpectedRow>& expected, const ImportedTransactions& transactions,
                const std::string& accountId) {
  ASSERT_EQ(expected.size(), transactions.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& want = expected[i];
    const auto& got = transactions[i];
    SCOPED_TRACE(want.description);
    EXPECT_EQ(toIsoString(want.date), toIsoString(got.date()));
    EXPECT_EQ(want.description, got.description());
    EXPECT_DOUBLE_EQ(want.amount, got.amount());
    EXPECT_EQ(want.isIncome, got.isIncome());
    EXPECT_EQ(want.category, got.category());
    EXPECT_EQ(accountId, got.accountId());
    EXPECT_EQ(want.description, got.originalDescription());
    EXPECT_EQ(36u, got.id().size());
    EXPECT_FALSE(got.isReconciled());
    EXPECT_FALSE(got.receiptPath());
    EXPECT_TRUE(got.tags().empty());
  }
}

TEST_F(CsvImportServiceTest, ItalianExportImportsThreeRowsCountsTheRestAndWritesOnlyOnSave) {
  const auto result = parse(fixture("it_conto.csv"));

  EXPECT_EQ(3, result.importedCount);
  EXPECT_EQ(1, result.duplicateCount);
  EXPECT_EQ(3, result.skippedRows);
  EXPECT_EQ(3, result.autoCategorizedCount);
  EXPECT_EQ(1, result.accountsCreated);
  ASSERT_EQ(1u, result.accountsToCreate.size());
  const Account& planned = result.accountsToCreate[0];
  expectRows({{localDate(2024, 12, 1), "Stipendio ACME S.p.A.", 2500, true, "Salary"},
              {localDate(2024, 12, 3), "Esselunga Milano", 12.5, false, "Groceries"},
              {localDate(2024, 12, 5), "Bar \"Da Mario\"", 3.2, false, "Restaurants and Bars"}},
             result.transactions, planned.id());
  for (const auto& transaction : result.transactions) {
    EXPECT_EQ("EUR", transaction.currency());
    EXPECT_EQ(importMetadata(), transaction.metadata());
    EXPECT_FALSE(transaction.linkedHoldingId());
  }
  EXPECT_TRUE(accounts().empty()) << "reading a file writes nothing";

  // The save expects 0 here. In the linking test, where one pending row gets its holding during
  // the write, the save expects 1.
  EXPECT_EQ(0, save(result));
  const auto accountsAfter = accounts();
  ASSERT_EQ(1u, accountsAfter.size());
  const Account& account = accountsAfter[0];
  EXPECT_EQ(planned.id(), account.id());
  EXPECT_EQ("Conto Corrente", account.name());
  EXPECT_EQ("checking", account.type());
  EXPECT_EQ("Imported", account.institution());
  EXPECT_EQ("EUR", account.currency());
  EXPECT_EQ("cash", account.assetClass());
  EXPECT_EQ("global", account.region());
  EXPECT_NEAR(2484.3, account.balance(), 1e-9);
  EXPECT_EQ(3u, storedTransactions().size());
  EXPECT_FALSE(storedRules()) << "no category column, nothing learned";
}

// Reading the file a second time counts its 3 stored rows and its inner repeat as 4 duplicates,
// and skips the same 3 rows. The whole store and the preferences are textually equal after the
// save.
TEST_F(CsvImportServiceTest, TheSameFileAgainFindsEveryRowStoredAndWritesNothing) {
  importText(fixture("it_conto.csv"));
  const std::string before = everything();

  const auto again = parse(fixture("it_conto.csv"));
  EXPECT_EQ(0, again.importedCount);
  EXPECT_EQ(4, again.duplicateCount);
  EXPECT_EQ(3, again.skippedRows);
  EXPECT_EQ(0, again.accountsCreated);
  EXPECT_TRUE(again.accountsToRetype.empty());
  EXPECT_EQ(0, save(again));
  EXPECT_EQ(before, everything());
}

// The direction comes from the type column's words, not from the sign. The balance is 2100 - 750 -
// 23.49 - 41.2 = 1285.31.
TEST_F(CsvImportServiceTest, UkExportTakesTheDirectionFromWholeWordsOfTheType) {
  const auto result = importText(fixture("uk_current.csv"));
  EXPECT_EQ(4, result.importedCount);
  const Account account = storedAccount("Everyday Current");
  expectRows({{localDate(2024, 2, 1), "SALARY ACME LTD", 2100, true, "Salary"},
              {localDate(2024, 2, 2), "RENT FLAT 2", 750, false, "Housing and Utilities"},
              {localDate(2024, 2, 5), "AMAZON UK MARKETPLACE", 23.49, false, "Shopping"},
              {localDate(2024, 2, 6), "TESCO STORES 2345", 41.2, false, "Uncategorized"}},
             result.transactions, account.id());
  EXPECT_NEAR(2100 - 750 - 23.49 - 41.2, account.balance(), 1e-9);
}

// Dates like 3/25 only make sense month first, so the column is read that way and 3/5 becomes
// March 5. Only the payment row gets a category, and no rule is planned or stored.
TEST_F(CsvImportServiceTest, UsCardReadsItsDatesMonthFirstAndLearnsNoUncategorizedRule) {
  const auto result = importText(fixture("us_card.csv"));
  expectRows({{localDate(2024, 3, 5), "STARBUCKS STORE 1234", 5.75, false, "Uncategorized"},
              {localDate(2024, 3, 25), "CHIPOTLE 0123", 11.4, false, "Uncategorized"},
              {localDate(2024, 3, 27), "Payment Thank You - Web", 500, true, "Others"}},
             result.transactions, storedAccount("Imported").id());
  EXPECT_EQ(1, result.autoCategorizedCount);
  EXPECT_TRUE(result.rulesToStore.empty());
  EXPECT_FALSE(storedRules());
}

// The file has both a booking date and a value date column. The "value" alias must not be taken
// for the amount, so the amounts come from the amount column.
TEST_F(CsvImportServiceTest, ValueDateColumnLeavesTheAmountToTheAmountColumn) {
  const auto result = parse(fixture("value_date.csv"));
  expectRows({{localDate(2024, 3, 1), "NETFLIX.COM", 12.99, false, "Subscriptions"},
              {localDate(2024, 3, 4), "Refund ACME", 25, true, "Others"}},
             result.transactions, result.accountsToCreate.at(0).id());
}

// With no column of its own, the direction is read from the account type
// column, which also names the account.
TEST_F(CsvImportServiceTest, AccountTypeColumnWithoutATypeColumnAlsoGivesTheDirection) {
  // Both amounts are negative. "credit" in the first type cell makes it income of 12.5, while
  // "Checking" names no direction, so the minus sign makes the second an expense. Each type cell
  // also names an account: two are planned in row order, and "Credit card" becomes line_of_credit.
  const auto result = parse(
      "Date,Description,Amount,Account Type\n"
      "2024-03-01,Card refund,-12.50,Credit card\n"
      "2024-03-02,Coffee,-3,Checking\n");

  ASSERT_EQ(2u, result.transactions.size());
  EXPECT_TRUE(result.transactions[0].isIncome()) << "\"credit\" in the type cell";
  EXPECT_DOUBLE_EQ(12.5, result.transactions[0].amount());
  EXPECT_FALSE(result.transactions[1].isIncome()) << "the sign decides";
  ASSERT_EQ(2u, result.accountsToCreate.size());
  EXPECT_EQ("Credit card", result.accountsToCreate[0].name());
  EXPECT_EQ("line_of_credit", result.accountsToCreate[0].type());
  EXPECT_EQ("Checking", result.accountsToCreate[1].name());
}

// Lines ending in a carriage return still split into rows. A carriage return inside a quoted cell
// stays in the description. Only the row with a zero amount counts as skipped, and a row filling
// both the debit and the credit column is read as income.
TEST_F(CsvImportServiceTest, DebitAndCreditColumnsOfACarriageReturnFileGiveEveryRealRow) {
  const auto result = parse(fixture("split_cr.csv"));
  EXPECT_EQ(1, result.skippedRows) << "blank and empty-cell lines are not rows; the row at 0 is skipped";
  expectRows({{localDate(2024, 4, 1), "Employer Payroll", 1234.56, true, "Salary"},
              {localDate(2024, 4, 2), "Corner Shop\rReceipt 42", 4.2, false, "Uncategorized"},
              {localDate(2024, 4, 3), "Refund Desk", 12.5, false, "Uncategorized"},
              {localDate(2024, 4, 4), "Both Columns", 7, true, "Others"}},
             result.transactions, result.accountsToCreate.at(0).id());
}

// The three rows link in three ways. The first links by a stored holding id. The second names an
// id that is not stored. The third names a symbol held in two accounts, neither of them the row's.
// The last two stay unlinked, with pending metadata. The row's account "Joint Account" is not
// stored, so it is planned.
TEST_F(CsvImportServiceTest, ExportLayoutLinksStoredHoldingsAndKeepsTheOthersPending) {
  storeAccount("broker-main", "Broker Main", "broker");
  storeAccount("broker-other", "Broker Other", "broker");
  storeHoldingNamed("holding-vwce", "broker-main", "VWCE", "Vanguard FTSE All-World");
  storeHoldingNamed("acme-main", "broker-main", "ACME", "Acme Corp");
  storeHoldingNamed("acme-other", "broker-other", "ACME", "Acme Corp");

  const auto result = parse(fixture("export_layout.csv"));
  ASSERT_EQ(3, result.importedCount);
  const auto& byId = result.transactions[0];
  EXPECT_EQ("holding-vwce", byId.linkedHoldingId());
  EXPECT_EQ(importMetadata(), byId.metadata());
  const auto& unknown = result.transactions[1];
  EXPECT_FALSE(unknown.linkedHoldingId());
  EXPECT_EQ(pendingMetadata("holding-gone", "XYZ", "Mystery Fund", "Broker Main"), unknown.metadata());
  const auto& ambiguous = result.transactions[2];
  EXPECT_FALSE(ambiguous.linkedHoldingId()) << "ACME is held in two accounts, neither of them the row's";
  EXPECT_EQ(pendingMetadata("", "ACME", "", "Joint Account"), ambiguous.metadata());
  EXPECT_EQ("broker-main", byId.accountId());
  EXPECT_EQ("Buy VWCE", byId.originalDescription()) << "the file's original description is not read";
  EXPECT_TRUE(unknown.tags().empty()) << "nor its tags";
  EXPECT_FALSE(unknown.isReconciled()) << "nor its reconciled flag";
  EXPECT_EQ(1, result.accountsCreated) << "Joint Account";

  // The missing holding arrives before the write: the write links it.
  storeHoldingNamed("holding-gone", "broker-main", "XYZ", "Mystery Fund");
  EXPECT_EQ(1, save(result));
  for (const auto& stored : storedTransactions()) {
    if (stored.id() != unknown.id()) continue;
    EXPECT_EQ("holding-gone", stored.linkedHoldingId());
    Json metadata = importMetadata();
    metadata["import_linked_holding_resolved_at"] = kImportedAt;
    EXPECT_EQ(metadata, stored.metadata());
  }
}

// The task is created first and run inside failureOf, so the read fails as a task. The message
// quotes the offending cell, and the store, accounts included, stays untouched.
TEST_F(CsvImportServiceTest, EpochCellBeyondTheDateRangeFailsTheReadAndNothingIsWritten) {
  const std::string before = everything();
  const auto read = csv_import::parseCSV(fixture("epoch_third_row.csv"));
  EXPECT_NE(std::string::npos, failureOf(read).find("17146080000000000"));
  EXPECT_EQ(before, everything()) << "no account either";
}

// The header is row 1, so the long description on the second data line is reported as row 3,
// column 2.
TEST_F(CsvImportServiceTest, ACellBeyondTheImportBoundFailsTheReadSayingWhere) {
  const std::string before = everything();
  const auto read = csv_import::parseCSV("Date,Description,Amount\n2024-03-05,Coop,-12.50\n2024-03-06," +
                                               std::string(20000, 'x') + ",1\n");
  EXPECT_NE(std::string::npos, failureOf(read).find("Row 3, column 2 of the file holds 20000 characters"));
  EXPECT_EQ(before, everything());
}

// A header ending in CRLF with no data gives no rows, all counts at zero and no planned account.
TEST_F(CsvImportServiceTest, HeaderAloneGivesTheEmptyResult) {
  const auto result = parse("Date,Description,Amount\r\n");
  EXPECT_TRUE(result.transactions.empty());
  EXPECT_EQ(0, result.importedCount + result.skippedRows + result.duplicateCount + result.accountsCreated +
                   result.autoCategorizedCount);
  EXPECT_TRUE(result.accountsToCreate.empty());
}

// The stored account is "Risparmio" and the file names "risparmio", yet they match, so no account
// is planned. With no type cell the type stays savings. The second file's "Credit Card" type cell
// retypes it to line_of_credit, and the balance adds both rows: 1.50 + 1.75 = 3.25.
TEST_F(CsvImportServiceTest, StoredAccountKeepsItsTypeWithoutATypeCellAndTakesTheTypeACellNames) {
  storeAccount("risparmio", "Risparmio", "savings");
  const auto untyped = importText("Date,Description,Amount,Account\n2024-01-31,Interessi,1.50,risparmio\n");
  EXPECT_TRUE(untyped.accountsToRetype.empty());
  EXPECT_EQ("savings", storedAccount("Risparmio").type());

  importText("Date,Description,Amount,Account,Account Type\n2024-02-29,Interessi,1.75,Risparmio,Credit Card\n");
  const Account retyped = storedAccount("Risparmio");
  EXPECT_EQ("line_of_credit", retyped.type());
  EXPECT_EQ(1u, accounts().size());
  EXPECT_NEAR(3.25, retyped.balance(), 1e-9);
}

// The second file repeats the stored row, so nothing new is imported. The save still applies the
// savings type cell and writes the rules again. The stored key "COOP  Lombardia" comes back
// lower-cased with one space.
TEST_F(CsvImportServiceTest, ImportWithoutNewRowsStillRetypesItsAccountsAndStoresItsRules) {
  importText("Date,Description,Amount,Account\n2024-01-31,Coop Lombardia,-20,Risparmio\n");
  await(AppStorage::setString(preference_keys::kUserCategorizationRules, R"({"COOP  Lombardia":"Groceries"})"));
  const auto again = parse(
      "Date,Description,Amount,Account,Account Type,Category\n"
      "2024-01-31,Coop Lombardia,-20,Risparmio,savings,Groceries\n");
  EXPECT_EQ(0, again.importedCount);
  EXPECT_EQ(1, again.duplicateCount) << "the account is looked up before the duplicate test";
  EXPECT_EQ(0, save(again));
  EXPECT_EQ("savings", storedAccount("Risparmio").type());
  EXPECT_EQ(R"({"coop lombardia":"Groceries"})", storedRules()) << "the stored rules, written again";
}

// A category cell teaches a rule keyed by the normalised description. "Bar" has three characters
// and teaches nothing.
TEST_F(CsvImportServiceTest, CategoryCellTeachesARuleForADescriptionOfFourCharactersOrMore) {
  importText(
      "Date,Description,Amount,Category\n"
      "2024-01-02,Coop Lombardia,-20,Groceries\n"
      "2024-01-03,Bar,-2,Restaurants and Bars\n");
  EXPECT_EQ(R"({"coop lombardia":"Groceries"})", storedRules()) << "\"bar\" is too short to teach";
}

// The rule learned from the first row is not applied to the second row of the same file, which
// stays Uncategorized. Only a later parse, which reads the stored rules, categorises by it.
TEST_F(CsvImportServiceTest, RuleTaughtByAFileCategorisesOnlyLaterImports) {
  const auto teaching = importText(
      "Date,Description,Amount,Category\n"
      "2024-01-04,Zeta Widgets,-9,Shopping\n"
      "2024-01-05,Zeta Widgets,-9,\n");
  EXPECT_EQ("Uncategorized", teaching.transactions.at(1).category());
  EXPECT_EQ(R"({"zeta widgets":"Shopping"})", storedRules());

  const auto later = parse("Date,Description,Amount\n2024-02-05,Zeta Widgets,-9\n");
  EXPECT_EQ("Shopping", later.transactions.at(0).category());
}

// The USD row goes into the EUR account "Conto". The test expects 100 USD to add 90 to its
// balance, and the new account "Nuovo" to get 50. Exactly one snapshot for the new account shows
// that the attempt stopped for the rate was undone before the write ran again.
TEST_F(CsvImportServiceTest, WriteNeedingARateRunsAgainWholeOnceTheRateIsFetched) {
  storeAccount("conto", "Conto", "checking");
  const auto result = parse(
      "Date,Description,Amount,Currency,Account\n"
      "2024-03-01,Refund from a US shop,100,USD,Conto\n"
      "2024-03-02,Opening deposit,50,EUR,Nuovo\n");
  save(result);
  EXPECT_NEAR(90, storedAccount("Conto").balance(), 1e-9) << "100 USD at 0.9";
  EXPECT_EQ(50, storedAccount("Nuovo").balance());
  EXPECT_EQ(2u, accounts().size());
  EXPECT_EQ(1, countRows("SELECT COUNT(*) AS count FROM account_snapshots WHERE account_id = ?",
                         {result.accountsToCreate.at(0).id()}))
      << "the attempt before the rate download left nothing behind";
}

// Of every ten rows, one has no date and one repeats the row before; one
// row in the middle is in dollars, so the first attempt of the write stops
// for the rate and the write runs again from its first row.
TEST_F(CsvImportServiceTest, WriteTellsTheFileRowsDoneRisingToAllOfThemAcrossARunAgain) {
  storeAccount("conto", "Conto", "checking");
  std::string file = "Date,Description,Amount,Currency,Account\n";
  std::string previous;
  for (int i = 0; i < 300; ++i) {
    std::string row = "2024-03-" + std::to_string(10 + i % 18) + ",Shop " + std::to_string(i) + "," +
                      std::to_string(10 + i) + (i == 150 ? ",USD" : ",EUR") + ",Conto\n";
    if (i % 10 == 9) row = ",No date,5,EUR,Conto\n";
    if (i % 10 == 4) row = previous;
    file += row;
    previous = row;
  }
  const auto result = parse(file);
  ASSERT_EQ(240, result.importedCount);
  ASSERT_EQ(30, result.skippedRows);
  ASSERT_EQ(30, result.duplicateCount);
  testkit::RowProgressLog log;

  // The progress callback records each count that the write reports, including across the run that
  // starts again after the rate download.
  await(csv_import::saveImport(result, log.progress()));

  log.expectRisingTo(300, 0, 2);
  EXPECT_EQ(240u, storedTransactions().size());
  EXPECT_GT(log.counts().size(), 200u) << "a count before each row written";
}

// Nothing is left to write, so the only count reported is the whole file at once: 7 of 7 rows.
TEST_F(CsvImportServiceTest, WriteOfAFileWithoutNewRowsTellsAllItsRowsDone) {
  importText(fixture("it_conto.csv"));
  const auto again = parse(fixture("it_conto.csv"));
  testkit::RowProgressLog log;
  await(csv_import::saveImport(again, log.progress()));
  EXPECT_EQ((std::vector<testkit::RowProgressLog::Count>{{7, 7}}), log.counts());
}

// The account may appear between reading the file and writing it (another
// window, a sync): the write finds it by name, in any case, and creates
// nothing; only a type cell that names a type retypes it.
TEST_F(CsvImportServiceTest, AccountCreatedBetweenTheReadAndTheWriteIsUsedNotCreatedAgain) {
  // Each case parses with no accounts stored, then stores "REVOLUT" before the save. The save must
  // write into the stored account: balance 100 - 3 = 97 and no snapshot under the planned id.
  // "Revolut" and "revolut" make one planned account. In the second case the type cells "Current"
  // and "Checking" retype it to checking.
  const struct {
    const char* label;
    const char* file;
    const char* typeAfter;
  } cases[] = {
      {"no type cell", "Date,Description,Amount,Account\n2024-03-01,Salary,100,Revolut\n2024-03-02,Coffee,-3,revolut\n",
       "savings"},
      {"a type cell naming a type",
       "Date,Description,Amount,Account,Account Type,Type\n"
       "2024-03-01,Salary,100,Revolut,Current,in\n2024-03-02,Coffee,-3,revolut,Checking,out\n",
       "checking"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Empties the tables between cases, so the stored account from the previous case does not meet
    // the next parse.
    await(DatabaseService::database().run([](SqlSession& session) {
      session.execute("DELETE FROM transactions");
      session.execute("DELETE FROM account_snapshots");
      session.execute("DELETE FROM accounts");
    }));
    const auto result = parse(c.file);
    ASSERT_EQ(1u, result.accountsToCreate.size());
    storeAccount("stored", "REVOLUT", "savings");

    save(result);

    const auto after = accounts();
    ASSERT_EQ(1u, after.size());
    EXPECT_EQ("stored", after[0].id());
    EXPECT_EQ("REVOLUT", after[0].name());
    EXPECT_EQ(c.typeAfter, after[0].type());
    EXPECT_NEAR(97, after[0].balance(), 1e-9);
    const auto transactions = storedTransactions();
    ASSERT_EQ(2u, transactions.size());
    for (const auto& transaction : transactions) EXPECT_EQ("stored", transaction.accountId());
    EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM account_snapshots WHERE account_id = ?",
                           {result.accountsToCreate[0].id()}));
  }
}

// The plan creates "Nuovo Conto", retypes "Risparmio" and teaches one rule. The added row names an
// account that does not exist, so the write fails. The account, the retype and the rule must all
// be absent afterwards, and the store must be textually equal to before.
TEST_F(CsvImportServiceTest, WriteFailingBeforeTheCommitLeavesEveryTableAndPreference) {
  storeAccount("risparmio", "Risparmio", "savings");
  auto result = parse(
      "Date,Description,Amount,Account,Account Type,Category\n"
      "2024-01-02,Coop Lombardia,-20,Nuovo Conto,checking,Groceries\n"
      "2024-01-03,Interessi,2,Risparmio,Credit Card,\n");
  ASSERT_EQ(1u, result.accountsToCreate.size());
  ASSERT_EQ(1u, result.accountsToRetype.size());
  result.transactions.push_back(Transaction({.id = "orphan", .accountId = "no-such-account", .amount = 1,
                                             .date = localDate(2024, 1, 4), .description = "Orphan",
                                             .category = "Others", .currency = "EUR"}));
  const std::string before = everything();

  EXPECT_NE("", failureOf(csv_import::saveImport(result)));
  EXPECT_EQ(before, everything());
  EXPECT_FALSE(storedRules());
}

// The key joins date, normalised description, amount with two decimals, direction and account id,
// so 2499.999 rounds to 2500.00. normalizeLinkKey trims, lower-cases and turns the hyphen into a
// space.
TEST(CsvImportServiceKeys, TransactionKeyJoinsTheNormalisedFields) {
  EXPECT_EQ("2024-03-05|coop lombardia via roma|12.50|false|account-1",
            csv_import::transactionKey("account-1", "2024-03-05", "  COOP  Lombardia\tvia Roma ", false, 12.5));
  EXPECT_EQ("2024-03-05|stipendio|2500.00|true|a", csv_import::transactionKey("a", "2024-03-05", "Stipendio",
                                                                                     true, 2499.999));
  EXPECT_EQ("vanguard ftse all world", csv_import::normalizeLinkKey(" Vanguard FTSE All-World "));
}

}  // namespace
}  // namespace vandrelle
