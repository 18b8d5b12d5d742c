/*
 * Tests the full-state JSON export built from the drift store. It checks which tables and
 * preferences the export holds and how column values are written. It checks that a backup taken
 * while another connection writes reflects one committed state. It also checks that a row with a
 * non-finite real or non-UTF-8 text makes the export fail. Rows are stored through the full-state
 * fixture, and exportText and exportError return the export or its error message.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/app/services/ledger/full_state_fixture.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {
namespace {

using FullStateExportTest = FullStateTest;

TEST_F(FullStateExportTest, AnEmptyStoreExportsTenEmptyListsAndOnlyTheApplicationPreferences) {
  // Only the base currency and goal_config_ keys appear in the export; the token and unrelated
  // keys are left out.
  setPreference("user_base_currency", "USD");
  setPreference("sb-127-auth-token", R"({"access_token":"secret"})");
  setPreference("goal_config_g1", R"({"accountIds":[]})");
  setPreference("unrelated_key", "x");

  // Ten lists in a fixed order, then preferences, a format version of 3 and an export time from
  // the fixture's clock.
  EXPECT_EQ(
      R"({"accounts":[],"transactions":[],"budgets":[],"recurringTransactions":[],"savingsGoals":[],)"
      R"("linkedAccounts":[],"investmentHoldings":[],"accountSnapshots":[],"holdingSnapshots":[],)"
      R"("assetPriceCache":[],"preferences":{"user_base_currency":"USD","goal_config_g1":"{\"accountIds\":[]}"},)"
      R"("version":3,"exportedAt":"2024-04-15T12:00:00.000"})",
      exportText());
}

TEST_F(FullStateExportTest, RowsCarryEveryColumnWithRealsAsRealsAndTextAsItStands) {
  // Non-ASCII text is written as is rather than as escapes.
  storeRow(DriftAccount{.id = "a1", .name = "Épargne – 東京", .type = "savings", .balance = 12, .currency = "EUR",
                        .assetClass = "cash", .region = "global"});
  storeRow(DriftSavingsGoal{.id = "g1", .name = "Trip \"north\"", .targetAmount = 0.1, .currency = "EUR",
                            .colorValue = 4287322667, .iconCodePoint = 58713});

  const std::string text = exportText();
  // Balance 12 comes out as 12.0 because the column is real, unset text is an empty string and an
  // unset date is null.
  EXPECT_NE(std::string::npos,
            text.find(R"("accounts":[{"id":"a1","name":"Épargne – 東京","type":"savings","balance":12.0,)"
                      R"("currency":"EUR","institution":"","lastSynced":null,"assetClass":"cash","region":"global",)"
                      R"("countryCode":"","targetAllocationPct":0.0}])"))
      << text;
  // A quote in a name is escaped, 0.1 keeps its shortest form, and integer columns such as
  // colorValue stay integers.
  EXPECT_NE(std::string::npos,
            text.find(R"("savingsGoals":[{"id":"g1","name":"Trip \"north\"","targetAmount":0.1,"currentAmount":0.0,)"
                      R"("targetDate":null,"currency":"EUR","colorValue":4287322667,"iconCodePoint":58713}])"))
      << text;
}

// A second connection to the store file, as another window of the app has.
class SecondConnection {
 public:
  // The 20-second busy timeout makes this connection wait on the main store's locks instead of
  // failing at once.
  explicit SecondConnection(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_busy_timeout(db_, 20000);
    run("PRAGMA synchronous = OFF");  // quick commits: only the locks matter here
  }
  ~SecondConnection() { sqlite3_close(db_); }
  SecondConnection(const SecondConnection&) = delete;
  SecondConnection& operator=(const SecondConnection&) = delete;

  // Any error throws with the SQLite message and the SQL that caused it, after the message buffer
  // is freed.
  void run(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw std::runtime_error(text + " in " + sql);
    }
  }

 private:
  sqlite3* db_ = nullptr;
};

// The other window records one snapshot after another, each with its
// account's balance in the same transaction, a thousand a second, while
// backups are taken here: the accounts are read first and the snapshots
// late, with 20,000 transactions between, so a backup whose reads were not
// one transaction would show a balance and snapshots of two states.
TEST_F(FullStateExportTest, ABackupTakenWhileAnotherConnectionWritesHoldsOneStateOfTheStore) {
  // The account and one holding give the writer a balance to raise and a holding to snapshot.
  storeRow(DriftAccount{.id = "a1", .name = "Main", .type = "broker", .currency = "EUR", .assetClass = "cash",
                        .region = "global"});
  storeRow(DriftInvestmentHolding{.id = "h1", .accountId = "a1", .symbol = "VWCE", .name = "All-World",
                                  .assetClass = "stocks", .region = "global", .currency = "EUR"});
  SecondConnection other(home_.supportDirectory() / "vandrelle_drift.db");
  // Committed in one transaction before the writer starts, so the fill never interleaves with the
  // backups.
  std::string fill = "BEGIN;";
  for (int i = 0; i < 20000; ++i) {
    fill += "INSERT INTO transactions (id, account_id, amount, date, description, category, is_income, currency, "
            "is_reconciled, tags) VALUES ('t" + std::to_string(i) +
            "', 'a1', 1.0, '2024-04-01T00:00:00.000', 'Shop', 'Food', 0, 'EUR', 0, '');";
  }
  other.run(fill + "COMMIT;");

  std::atomic<bool> stop = false;
  std::atomic<int> written = 0;
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {
      // Because each commit adds one snapshot and adds one to the balance, a consistent export has
      // the balance equal to the snapshot count.
      other.run("BEGIN IMMEDIATE;"
                "INSERT INTO holding_snapshots (id, holding_id, month, units, price_per_unit, currency, source) "
                "VALUES ('s" + std::to_string(i) + "', 'h1', '2024-04', 1.0, 1.0, 'EUR', 'manual');"
                "UPDATE accounts SET balance = balance + 1 WHERE id = 'a1';"
                "COMMIT;");
      ++written;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  int torn = 0;
  // Writes are counted only across the export rounds.
  const int before = written;
  for (int round = 0; round < 12; ++round) {
    const auto document = nlohmann::json::parse(exportText());
    const double balance = document["accounts"][0]["balance"];
    // A mismatch means the accounts and snapshots were read from different committed states.
    if (balance != static_cast<double>(document["holdingSnapshots"].size())) ++torn;
  }
  const int during = written - before;
  stop = true;
  writer.join();

  EXPECT_EQ(0, torn) << "of 12 backups";
  // More than one write per backup shows that the writer interleaved with the exports rather than
  // waiting them out.
  EXPECT_GT(during, 12) << "the other window wrote while the backups were taken";
}

TEST_F(FullStateExportTest, ARealThatIsNotFiniteFailsTheExportNamingTheRow) {
  storeRow(DriftAccount{.id = "a1", .name = "Main", .type = "checking", .currency = "EUR", .assetClass = "cash",
                        .region = "global"});
  // The infinite balance sits in the second accounts row, so the error names row 2 with its id.
  storeRow(DriftAccount{.id = "a2", .name = "Broken", .type = "checking",
                        .balance = std::numeric_limits<double>::infinity(), .currency = "EUR", .assetClass = "cash",
                        .region = "global"});

  const std::string error = exportError();
  EXPECT_NE(std::string::npos, error.find(R"(accounts row 2 (id "a2"))")) << error;
  EXPECT_NE(std::string::npos, error.find("balance is not a finite number")) << error;
}

TEST_F(FullStateExportTest, TextThatIsNotUtf8FailsTheExportNamingTheRowAndMember) {
  // The description ends in a lone byte 0xE9, which is not valid UTF-8; the error names the table,
  // row 1, its id and the description member.
  storeRow(DriftTransaction{.id = "t1", .accountId = "a1", .amount = 1, .date = "2024-04-01T00:00:00.000",
                            .description = "Caf\xE9", .category = "Food", .currency = "EUR"});

  const std::string error = exportError();
  EXPECT_NE(std::string::npos, error.find(R"(transactions row 1 (id "t1"): its description is not valid UTF-8)"))
      << error;
}

}  // namespace
}  // namespace vandrelle::testkit
