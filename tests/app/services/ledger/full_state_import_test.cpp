/*
 * Tests the full-state backup import from start to finish. Documents made by the export are
 * restored, documents that are not a store or hold an unreadable row are refused, and a refusal
 * leaves both the tables and the preferences as they were. Most tests fill the store with the
 * fixture rows and take an export as the before-state. After the import they compare a fresh
 * export against it, so a matching export shows that no table changed. Preferences are checked key
 * by key with `preference`, because an import writes only some keys. One test drives the guarded
 * restore directly inside a database session, using commit marks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/services/ledger/full_state_import.h"
#include "tests/app/services/ledger/full_state_fixture.h"
#include "tests/support/row_progress_log.h"

namespace vandrelle::testkit {
namespace {

using FullStateImportTest = FullStateTest;

// The document text without its time stamp, which differs between exports.
std::string withoutExportedAt(const std::string& text) { return text.substr(0, text.find("\"exportedAt\"")); }

// Three preference keys are set on purpose: an application key, a per-goal key and a per-device
// sync key. The round trip then covers the preference section as well as the tables.
TEST_F(FullStateImportTest, ExportImportExportGivesTheSameTextButForTheTimeStamp) {
  storeOneRowInEveryTable();
  setPreference("user_base_currency", "USD");
  setPreference("goal_config_g1", "{}");
  setPreference("sync_state_base_hash_u1", "abc");
  const std::string first = exportText();

  // The import has to succeed before the clock is pinned, so that only the second export carries
  // the fixed time stamp checked below.
  ASSERT_EQ("", importText(first));
  Clock::setNowForTesting(localDateTime(2024, 4, 16, 8, 30));
  const std::string second = exportText();

  // The stamp is followed directly by the closing brace, so `exportedAt` is the last member.
  // Cutting the text at its name removes only the stamp and keeps every table and preference in
  // the comparison.
  EXPECT_EQ(withoutExportedAt(first), withoutExportedAt(second));
  EXPECT_NE(std::string::npos, second.find(R"("exportedAt":"2024-04-16T08:30:00.000"})"));
  // Holding snapshots appear under their own list with hs1 as the first row. On failure the whole
  // document is printed.
  EXPECT_NE(std::string::npos, first.find(R"("holdingSnapshots":[{"id":"hs1")")) << first;
}

TEST_F(FullStateImportTest, ImportTellsTheRowsStoredRisingToAllOfTheDocumentsRows) {
  storeOneRowInEveryTable();
  // 200 extra transactions plus the 10 fixture rows make 210 rows. Each description holds braces
  // inside the text, and the row counting must not take those for objects.
  for (int i = 0; i < 200; ++i) {
    storeRow(DriftTransaction{.id = "tx" + std::to_string(i), .accountId = "a1", .amount = 1.0 + i,
                              .date = "2024-04-01T00:00:00.000", .description = "Row {" + std::to_string(i) + "}",
                              .category = "Food", .currency = "EUR", .tags = ""});
  }
  const std::string document = exportText();
  testkit::RowProgressLog log;

  // The progress callback from the log is passed to the import, so every count the import reports
  // while storing rows is recorded.
  await(DatabaseService::importFromJson(document, log.progress()));

  // The counts must climb to 210, which is the 10 fixture rows plus the 200 added transactions.
  log.expectRisingTo(210);
  // 211 counts means one report before any row is stored and one after each of the 210 rows.
  EXPECT_EQ(211u, log.counts().size()) << "from none, then after each row";
  // 201 transactions remain: the fixture's t1 plus the 200 added here.
  EXPECT_EQ(201u, rowsOf<DriftTransaction>().size());
}

TEST_F(FullStateImportTest, EveryTableIsReplacedAndATableWithoutItsListEndsUpEmpty) {
  storeOneRowInEveryTable();

  // The document lists only accounts. A restore replaces the whole store, so each of the nine
  // other tables must end up empty rather than keep its fixture row.
  ASSERT_EQ("", importText(R"({"accounts":[{"id":"a9","name":"New","type":"savings","balance":3,"currency":"USD",)"
                           R"("assetClass":"cash","region":"global","countryCode":"","targetAllocationPct":0}]})"));

  const auto accounts = rowsOf<DriftAccount>();
  ASSERT_EQ(1u, accounts.size());
  EXPECT_EQ("a9", accounts[0].id);
  EXPECT_EQ(3.0, accounts[0].balance);
  EXPECT_TRUE(rowsOf<DriftTransaction>().empty());
  EXPECT_TRUE(rowsOf<DriftBudget>().empty());
  EXPECT_TRUE(rowsOf<DriftRecurringTransaction>().empty());
  EXPECT_TRUE(rowsOf<DriftSavingsGoal>().empty());
  EXPECT_TRUE(rowsOf<DriftLinkedAccount>().empty());
  EXPECT_TRUE(rowsOf<DriftInvestmentHolding>().empty());
  EXPECT_TRUE(rowsOf<DriftAccountSnapshot>().empty());
  EXPECT_TRUE(rowsOf<DriftHoldingSnapshot>().empty());
  EXPECT_TRUE(rowsOf<DriftAssetPriceCache>().empty());
}

// The duplicate is the second row of the list, so the error names row 2 and the repeated id. The
// same document changes `user_base_currency`, and that change must not land either, which shows
// the tables and the preferences fail together.
TEST_F(FullStateImportTest, TwoTransactionsSharingAnIdFailAndChangeNoTableOrPreference) {
  storeOneRowInEveryTable();
  setPreference("user_base_currency", "USD");
  const std::string before = exportText();

  const std::string transaction =
      R"({"id":"t1","accountId":"a1","amount":1.0,"date":"2024-04-01T00:00:00.000","description":"x",)"
      R"("category":"Food","isIncome":false,"currency":"EUR","isReconciled":false,"tags":""})";
  const std::string error = importText(R"({"accounts":[],"transactions":[)" + transaction + "," + transaction +
                                       R"(],"preferences":{"user_base_currency":"GBP"}})");

  EXPECT_NE(std::string::npos, error.find(R"(transactions row 2 (id "t1"))")) << error;
  EXPECT_EQ(before, exportText());
  EXPECT_EQ("USD", preference("user_base_currency"));
}

struct RefusedDocumentCase {
  const char* text;  // or, when null, the backup fixture's file
  const char* error;
  // Names a file under the `VANDRELLE_BACKUP_FIXTURES` folder. It is read only when `text` is
  // null.
  const char* fixture = nullptr;
};

// Reads the whole file as raw characters. A file that cannot be opened gives equal iterators and
// so an empty string, which the test below rejects.
std::string fixtureText(const char* name) {
  std::ifstream file(std::filesystem::path(VANDRELLE_BACKUP_FIXTURES) / name);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each error is a fragment matched with `find`, so an entry may give only the start of a longer
// message. The second case with no tables checks that shorter form.
constexpr RefusedDocumentCase kRefusedDocuments[] = {
    {"not json", "The backup is not valid JSON"},
    {"", "The backup is not valid JSON"},
    {"[]", "The backup must be a JSON object, but it is a JSON array"},
    {"\"text\"", "The backup must be a JSON object, but it is a JSON string"},
    {"{}", "The backup holds none of the store's tables and no preferences; nothing was restored"},
    {R"({"version":3,"exportedAt":"2024-04-01T00:00:00.000","other":[]})",
     "The backup holds none of the store's tables and no preferences"},
    {R"({"budgets":null})", "The backup's budgets must be a JSON array, but it is a JSON null"},
    {R"({"budgets":{"id":"b1"}})", "The backup's budgets must be a JSON array, but it is a JSON object"},
    {R"({"accounts":[],"budgets":[],"accounts":[]})", "The backup holds its accounts twice"},
    {R"({"accounts":[{"id":"a1","name":"n")", "The backup is not valid JSON"},
    {R"({"accounts":[]} trailing)", "The backup is not valid JSON"},
    {R"({"budgets":[1]})", "budgets row 1: a JSON number where a row object belongs"},
    {R"({"preferences":[]})", "The backup's preferences must be a JSON object, but they are a JSON array"},
    {R"({"preferences":null})", "The backup's preferences must be a JSON object, but they are a JSON null"},
    {R"({"preferences":{"user_base_currency":"GBP","theme_mode":5}})",
     "The backup's preference theme_mode must be a text, but it is a JSON number"},
    // 20,000 levels of arrays in one member: the name, the type the import
    // fills in, and the key the error names.
    {nullptr, "The backup is not valid JSON: its values nest deeper than 64 levels", "deep_account_name.json"},
    {nullptr, "The backup is not valid JSON: its values nest deeper than 64 levels", "deep_account_type.json"},
    {nullptr, "The backup is not valid JSON: its values nest deeper than 64 levels", "deep_budget_id.json"},
};

TEST_F(FullStateImportTest, ADocumentThatIsNotAStoreIsRefusedAndChangesNothing) {
  storeOneRowInEveryTable();
  setPreference("user_base_currency", "USD");
  const std::string before = exportText();

  for (const auto& c : kRefusedDocuments) {
    // Literal cases are labelled with their own text and file cases with the file name, so a
    // failure names the document.
    const std::string text = c.text ? c.text : fixtureText(c.fixture);
    const std::string label = c.text ? c.text : c.fixture;
    // An empty text without a literal means the fixture file was missing or empty. Without this
    // assertion that case would only test an empty document again.
    ASSERT_FALSE(text.empty() && !c.text) << label;
    const std::string error = importText(text);
    EXPECT_NE(std::string::npos, error.find(c.error)) << label << " gave: " << error;
    // The export must match the before-state after every case, so a document that partly restored
    // before failing would show up here.
    EXPECT_EQ(before, exportText()) << label;
    EXPECT_EQ("USD", preference("user_base_currency")) << label;
  }
}

struct UnreadableRowCase {
  const char* document;
  const char* error;
};

// Each document is otherwise fine; one value in it no read could take.
constexpr UnreadableRowCase kUnreadableRows[] = {
    {R"({"transactions":[{"id":"t1","accountId":"a","amount":1,"date":"yesterday","description":"d",)"
     R"("category":"c","isIncome":false,"currency":"EUR","isReconciled":false,"tags":""}]})",
     R"(transactions row 1 (id "t1"): Invalid date-time text: "yesterday")"},
    {R"({"transactions":[{"id":"t1","accountId":"a","amount":1,"date":"2024-04-01","description":"d",)"
     R"("category":"c","isIncome":false,"currency":"EUR","isReconciled":false,"tags":"","metadata":"[1]"}]})",
     R"(transactions row 1 (id "t1"): Transaction metadata is not a JSON object)"},
    {R"({"transactions":[{"id":"t1","accountId":"a","amount":1,"date":"2024-04-01","description":"d",)"
     R"("category":"c","isIncome":false,"currency":"EUR","isReconciled":false,"tags":"","metadata":"{"}]})",
     R"(transactions row 1 (id "t1"): [json.exception.parse_error)"},
    {R"({"transactions":[{"id":"t1","accountId":"a","amount":1,"date":"2024-04-01","description":"d",)"
     R"("category":"c","isIncome":1,"currency":"EUR","isReconciled":false,"tags":""}]})",
     R"(transactions row 1 (id "t1"): )"},
    {R"({"accounts":[{"id":"a1","name":"n","type":"checking","balance":0,"currency":"EUR","lastSynced":"2024-13-45",)"
     R"("assetClass":"cash","region":"global","countryCode":"","targetAllocationPct":0}]})",
     R"(accounts row 1 (id "a1"): Invalid date-time text: "2024-13-45")"},
    {R"({"recurringTransactions":[{"id":"r1","accountId":"a","amount":1,"description":"d","category":"c",)"
     R"("isIncome":false,"currency":"EUR","frequency":"monthly","nextDate":"","isActive":true}]})",
     R"(recurring_transactions row 1 (id "r1"): Invalid date-time text: "")"},
    {R"({"savingsGoals":[{"id":"g1","name":"n","targetAmount":1,"currentAmount":0,"targetDate":"soon",)"
     R"("currency":"EUR","colorValue":1,"iconCodePoint":1}]})",
     R"(savings_goals row 1 (id "g1"): Invalid date-time text: "soon")"},
    {R"({"investmentHoldings":[{"id":"h1","accountId":"a","symbol":"","name":"n","assetClass":"stocks",)"
     R"("region":"global","countryCode":"","sector":"","units":1,"price":1,"currency":"EUR","costBasis":0,)"
     R"("acquisitionDate":"not a date"}]})",
     R"(investment_holdings row 1 (id "h1"): Invalid date-time text: "not a date")"},
    {R"({"accountSnapshots":[{"id":"s1","accountId":"a","month":"2024-4","balance":1,"currency":"EUR",)"
     R"("source":"manual"}]})",
     R"(account_snapshots row 1 (id "s1"): Invalid month text: "2024-4")"},
    {R"({"holdingSnapshots":[{"id":"s1","holdingId":"h","month":"2024-13","units":1,"pricePerUnit":1,)"
     R"("currency":"EUR","source":"auto"}]})",
     R"(holding_snapshots row 1 (id "s1"): Invalid month text: "2024-13")"},
};

// Each document holds one row, so every expected error names row 1 and its id. Errors use the
// snake_case table names, such as `recurring_transactions`, not the camelCase list names of the
// document. For the `isIncome` case given as a number, only the row prefix is checked.
TEST_F(FullStateImportTest, ARowNoReadCouldTakeFailsTheImportNamingItAndChangesNothing) {
  storeOneRowInEveryTable();
  const std::string before = exportText();

  for (const auto& c : kUnreadableRows) {
    const std::string error = importText(c.document);
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.document << " gave: " << error;
    EXPECT_EQ(before, exportText()) << c.document;
  }
}

TEST_F(FullStateImportTest, TypesClassesPeriodsAndNullColumnsAreFilledIn) {
  const std::string holding =
      R"("accountId":"a1","symbol":"X","name":"n","region":"global","countryCode":"","sector":"","units":1,)"
      R"("price":1,"currency":"EUR","costBasis":0)";
  // The document carries a version of 99, a number where the stamp belongs, and unknown members
  // nested at several depths, both inside a row and at the top level. All of them are accepted and
  // ignored.
  ASSERT_EQ("",
            importText(
                R"({"version":99,"exportedAt":5,"accounts":[{"id":"a1","name":"Card","type":"Credit Card","balance":0,)"
                R"("currency":"EUR","institution":null,"assetClass":"cash","region":"global","countryCode":"",)"
                R"("targetAllocationPct":0,"futureColumn":{"nested":[1,{"deeper":[]}]}}],"unknownMember":[{"a":{"b":[2]}}],)"
                R"("investmentHoldings":[{"id":"h1",)" +
                holding + R"(,"assetClass":"Real Estate","appreciationRatePeriod":"   "},)"
                R"({"id":"h2",)" + holding + R"(,"appreciationRatePeriod":" monthly "},)"
                R"({"id":"h3",)" + holding + R"(,"assetClass":"crypto","appreciationRatePeriod":null}],)"
                R"("linkedAccounts":[{"id":"l1","provider":"p","providerConnectionId":"c","providerAccountId":"x",)"
                R"("localAccountId":"a1","institutionName":"Bank","institutionLogo":null,"status":"active"}]})"));

  const auto accounts = rowsOf<DriftAccount>();
  ASSERT_EQ(1u, accounts.size());
  // The display name "Credit Card" is stored as the type line_of_credit.
  EXPECT_EQ("line_of_credit", accounts[0].type);
  // A null institution is stored as empty text, not left absent.
  EXPECT_EQ(std::optional<std::string>(""), accounts[0].institution);

  const auto holdings = rowsOf<DriftInvestmentHolding>();
  ASSERT_EQ(3u, holdings.size());
  // "Real Estate" becomes real_estate, and a period of only spaces falls back to annual.
  EXPECT_EQ("real_estate", holdings[0].assetClass);
  EXPECT_EQ(std::optional<std::string>("annual"), holdings[0].appreciationRatePeriod);
  // h2 has no `assetClass`, so it gets stocks. Its padded period is kept as written, without
  // trimming.
  EXPECT_EQ("stocks", holdings[1].assetClass);
  EXPECT_EQ(std::optional<std::string>(" monthly "), holdings[1].appreciationRatePeriod);
  // crypto is stored as cryptos, and a null period also becomes annual.
  EXPECT_EQ("cryptos", holdings[2].assetClass);
  EXPECT_EQ(std::optional<std::string>("annual"), holdings[2].appreciationRatePeriod);
  EXPECT_EQ(std::nullopt, holdings[2].lastUpdated);

  const auto links = rowsOf<DriftLinkedAccount>();
  ASSERT_EQ(1u, links.size());
  // A null `institutionLogo` becomes empty text, while a missing `lastSynced` stays null.
  EXPECT_EQ(std::optional<std::string>(""), links[0].institutionLogo);
  EXPECT_EQ(std::nullopt, links[0].lastSynced);
}

// A replacement of the store as it was exported must not swallow a write
// that landed after the export.
TEST_F(FullStateImportTest, AGuardedImportWritesNothingOnceTheStoreWasWrittenSinceTheMark) {
  await(DatabaseService::insertAccount(account("a1")));
  const auto document = exportText();
  // The commit mark is read inside a database session, so it reflects the store's last committed
  // write.
  const auto markNow = [&] {
    return await(DatabaseService::database().run([](SqlSession& session) { return commitMarkOf(session); }));
  };
  // This restores the document only if nothing was committed after the given mark, and reports
  // whether it restored.
  const auto importUnlessChangedSince = [&](SqlCommitMark exported) {
    return await(DatabaseService::database().run([&](SqlSession& session) {
      return restoreFullStateDocumentUnlessChangedSince(session, document, exported);
    }));
  };
  // The mark is taken after the export, and t1 is written after the mark.
  const auto exported = markNow();
  await(DatabaseService::insertTransaction(transaction("t1", "a1", 10, false)));

  // t1 was written after the mark, so the restore is refused and t1 survives.
  EXPECT_FALSE(importUnlessChangedSince(exported));
  EXPECT_EQ((std::vector<std::string>{"t1"}), transactionIds());

  // With a fresh mark nothing is newer, so the restore goes ahead and replaces transactions with
  // the document's empty list.
  EXPECT_TRUE(importUnlessChangedSince(markNow()));
  EXPECT_TRUE(transactionIds().empty());
}

TEST_F(FullStateImportTest, OnlyApplicationKeysAreWrittenAndThisDevicesSyncStateStays) {
  setPreference("sync_state_base_hash_u1", "this device");
  setPreference("theme_mode", "ThemeMode.dark");
  setPreference("sb-127-auth-token", "own session");

  // The document tries to overwrite a session token and this device's sync state, sets sync state
  // for another user, and adds an unknown key.
  ASSERT_EQ("", importText(R"({"preferences":{"user_base_currency":"GBP","sb-127-auth-token":"foreign session",)"
                           R"("sync_state_base_hash_u1":"other device","sync_state_last_stamp_u2":"x",)"
                           R"("goal_config_g1":"{}","unknown_key":"y"}})"));

  EXPECT_EQ("GBP", preference("user_base_currency"));
  EXPECT_EQ("{}", preference("goal_config_g1"));
  // The token key is never taken from a document, so the device keeps its own session.
  EXPECT_EQ("own session", preference("sb-127-auth-token"));
  // This device's sync state stays, and the sync key from the document is not written either.
  EXPECT_EQ("this device", preference("sync_state_base_hash_u1"));
  EXPECT_EQ(std::nullopt, preference("sync_state_last_stamp_u2"));
  EXPECT_EQ(std::nullopt, preference("unknown_key"));
  // `theme_mode` is absent from the document and keeps its old value, so the import only writes
  // keys; it does not clear ones the document leaves out.
  EXPECT_EQ("ThemeMode.dark", preference("theme_mode"));
}

TEST_F(FullStateImportTest, AFailedPreferenceWriteRollsTheTablesBackAndKeepsTheOldValues) {
  storeOneRowInEveryTable();
  setPreference("user_base_currency", "USD");
  const std::string before = exportText();
  // A folder where the preference file belongs: the next write of the file fails.
  const auto file = home_.supportDirectory() / "preferences.json";
  // The file is removed, then a non-empty folder is created at its path. A later write of the file
  // cannot replace a folder, so it fails.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "blocked");

  // The document empties accounts as well, so a preference failure must also undo the table
  // change.
  const std::string error = importText(
      R"({"accounts":[],"preferences":{"user_base_currency":"GBP","theme_mode":"ThemeMode.light"}})");

  EXPECT_NE(std::string::npos, error.find("Cannot write the backup's preferences")) << error;
  EXPECT_EQ("USD", preference("user_base_currency"));
  // Neither preference was written, not even the one that had no earlier value.
  EXPECT_EQ(std::nullopt, preference("theme_mode"));
  // The accounts and every other table are back to the fixture rows despite the empty accounts
  // list.
  EXPECT_EQ(before, exportText());
}

}  // namespace
}  // namespace vandrelle::testkit
