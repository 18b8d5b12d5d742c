#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/database/sqlite_file.h"
#include "app/database/app_database.h"
#include "platform/files/atomic_file.h"
#include "platform/sql/sql_error.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::SqliteFile;
using testkit::TempDataHome;
using Names = std::vector<std::string>;

// Small tables as older versions of the store left them: only the columns
// that the upgrade touches or indexes.
const char* kOldHoldings =
    R"(CREATE TABLE "investment_holdings" ("id" TEXT NOT NULL, "account_id" TEXT NOT NULL, )"
    R"("name" TEXT NOT NULL, "units" REAL NOT NULL DEFAULT 0.0, "last_updated" TEXT NULL, PRIMARY KEY ("id"));)";
// Also compared verbatim against sqlite_master in the version 0 case, so its text must match what
// SQLite stores, apart from the final semicolon.
const char* kOldTransactions =
    R"(CREATE TABLE "transactions" ("id" TEXT NOT NULL, "account_id" TEXT NOT NULL, "amount" REAL NOT NULL, )"
    R"("date" TEXT NOT NULL, "category" TEXT NOT NULL DEFAULT 'Others', "is_income" INTEGER NOT NULL DEFAULT 0, )"
    R"(PRIMARY KEY ("id"));)";
const char* kOldRecurring =
    R"(CREATE TABLE "recurring_transactions" ("id" TEXT NOT NULL, "account_id" TEXT NOT NULL, PRIMARY KEY ("id"));)";
// Row s1 belongs to an account and s2 to a holding with NULL units; the version 3 upgrade is
// expected to split them into account_snapshots and holding_snapshots.
const char* kLegacySnapshots =
    "CREATE TABLE net_worth_snapshots (id TEXT NOT NULL PRIMARY KEY, account_id TEXT, holding_id TEXT, "
    "month TEXT NOT NULL, amount REAL NOT NULL DEFAULT 0, currency TEXT NOT NULL DEFAULT 'EUR', units REAL, "
    "price REAL);"
    "INSERT INTO net_worth_snapshots VALUES ('s1', 'a1', NULL, '2024-01', 120.5, 'EUR', NULL, NULL);"
    "INSERT INTO net_worth_snapshots VALUES ('s2', NULL, 'h1', '2024-02', 0, 'USD', NULL, 10.5);";

// Every table a version 0 file ends with, in the sorted order the whole-list comparisons below
// expect.
const Names kAllTables = {"account_snapshots", "accounts",         "asset_price_cache",      "budgets",
                          "holding_snapshots", "investment_holdings", "linked_accounts", "recurring_transactions",
                          "savings_goals",     "transactions"};
const Names kAllIndexes = {"idx_account_snapshots_account_id", "idx_account_snapshots_month",
                           "idx_transactions_account_id",      "idx_transactions_category",
                           "idx_transactions_date",            "idx_transactions_is_income"};

bool contains(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The file the store opens inside the temporary data home; fixtures are written here so that
// openConnection() finds them.
std::filesystem::path storeFile(const TempDataHome& home) { return home.supportDirectory() / kDatabaseFileName; }

// The version is written after the statements, so it marks the finished fixture and decides which
// upgrade steps the opening runs.
void writeFixture(const std::filesystem::path& file, int version, const std::vector<std::string>& statements) {
  SqliteFile fixture(file);
  for (const auto& sql : statements) fixture.exec(sql);
  fixture.exec("PRAGMA user_version = " + std::to_string(version));
}

// Runs the first statement of a new process against the file.
void openStore() {
  // Waiting on the result makes any upgrade failure surface here as an exception, which callers
  // check with ASSERT_NO_THROW.
  AppDatabase database(openConnection());
  database.run([](SqlSession& session) { session.queryOne("SELECT 1"); }).wait();
}

struct UpgradeCase {
  const char* label;
  int version;
  std::vector<std::string> fixture;
  // Checks the file after the opening; `before` is its schema before.
  std::function<void(SqliteFile& file, const Names& before)> expect;
};

// Each case sets a stored version, and its checks show which steps ran; at version 12 the schema
// must stay identical to its dump from before the opening, though the test still expects version
// 11 afterwards.
const UpgradeCase kUpgradeCases[] = {
    {"version 0 with some tables present",
     0,
     {AccountsTable::instance().createStatement(),
      "INSERT INTO accounts (id, name, type) VALUES ('a1', 'Cash', 'checking')", kOldTransactions,
      "CREATE INDEX IF NOT EXISTS idx_transactions_date ON transactions (date)"},
     [](SqliteFile& file, const Names&) {
       // At version 0 missing tables are created and existing ones kept: the accounts row survives
       // and the transactions definition still equals kOldTransactions, with the semicolon
       // sqlite_master leaves off added back, so no column was added to it.
       EXPECT_EQ(kAllTables, file.tables());
       EXPECT_EQ(kAllIndexes, file.indexes());
       EXPECT_EQ("Cash", file.text("SELECT name FROM accounts WHERE id = 'a1'"));
       EXPECT_EQ(kOldTransactions,
                 file.text("SELECT sql FROM sqlite_master WHERE name = 'transactions'") + ";");
     }},
    {"version 1",
     1,
     {kOldHoldings, kOldTransactions, kOldRecurring},
     [](SqliteFile& file, const Names&) {
       // From version 1 only the tables of later steps are created, not accounts or budgets; the
       // added holdings columns appear in step order (rate at 5, acquisition date at 8, period at
       // 11).
       EXPECT_EQ((Names{"account_snapshots", "asset_price_cache", "holding_snapshots", "investment_holdings",
                        "recurring_transactions", "transactions"}),
                 file.tables());
       EXPECT_EQ(kAllIndexes, file.indexes());
       EXPECT_EQ((Names{"id", "account_id", "name", "units", "last_updated", "appreciation_rate", "acquisition_date",
                        "appreciation_rate_period"}),
                 file.columnNames("investment_holdings"));
       EXPECT_TRUE(contains(file.columnNames("transactions"), "linked_holding_id"));
       EXPECT_TRUE(contains(file.columnNames("recurring_transactions"), "linked_holding_id"));
       // No legacy table exists at version 1, so nothing is copied into the new snapshot table.
       EXPECT_EQ("0", file.text("SELECT COUNT(*) FROM account_snapshots"));
     }},
    {"version 3 with legacy snapshots",
     3,
     {kOldHoldings, kOldTransactions, kOldRecurring, kLegacySnapshots},
     [](SqliteFile& file, const Names&) {
       // s1 must land in account_snapshots with amount as balance and source 'auto'; s2 in
       // holding_snapshots with its NULL units as zero and price 10.5 as price_per_unit.
       EXPECT_FALSE(contains(file.tables(), "net_worth_snapshots"));
       EXPECT_EQ((Names{"s1|a1|2024-01|120.5|EUR|auto"}),
                 file.column("SELECT id || '|' || account_id || '|' || month || '|' || balance || '|' || currency "
                             "|| '|' || source FROM account_snapshots"));
       // printf prints units with one decimal, so the zeroed units read as 0.0.
       EXPECT_EQ((Names{"s2|h1|2024-02|0.0|10.5|USD|auto"}),
                 file.column("SELECT id || '|' || holding_id || '|' || month || '|' || printf('%.1f', units) || "
                             "'|' || price_per_unit || '|' || currency || '|' || source FROM holding_snapshots"));
       EXPECT_EQ(kAllIndexes, file.indexes());
     }},
    {"version 10",
     10,
     {kOldHoldings},
     [](SqliteFile& file, const Names&) {
       // At version 10 only the last step runs: no table is created and holdings gain just
       // appreciation_rate_period.
       EXPECT_EQ((Names{"investment_holdings"}), file.tables());
       EXPECT_EQ((Names{"id", "account_id", "name", "units", "last_updated", "appreciation_rate_period"}),
                 file.columnNames("investment_holdings"));
     }},
    {"version 12",
     12,
     {kOldHoldings},
     [](SqliteFile& file, const Names& before) { EXPECT_EQ(before, file.schemaDump()); }},
};

TEST(SchemaMigration, UpgradesOlderFilesToVersion11) {
  for (const auto& c : kUpgradeCases) {
    SCOPED_TRACE(c.label);
    TempDataHome home;
    writeFixture(storeFile(home), c.version, c.fixture);
    // Dumped before opening so the version 12 case has something to compare against; the temporary
    // SqliteFile is destroyed before the store opens.
    const Names before = SqliteFile(storeFile(home)).schemaDump();

    ASSERT_NO_THROW(openStore());

    SqliteFile file(storeFile(home));
    EXPECT_EQ(11, file.userVersion());
    c.expect(file, before);
  }
}

// Compares raw file bytes, so an up-to-date file must not be written at all, not even to rewrite
// its version.
TEST(SchemaMigration, FileAtVersion11IsNeitherChangedNorWritten) {
  TempDataHome home;
  writeFixture(storeFile(home), 11, {kOldHoldings});
  const std::string bytesBefore = readWholeFile(storeFile(home));

  openStore();

  EXPECT_EQ(bytesBefore, readWholeFile(storeFile(home)));
  EXPECT_EQ((Names{"investment_holdings"}), SqliteFile(storeFile(home)).tables());
}

// The holdings table already has the column that step 11 adds: that step must skip it, while the
// index and recurring-column steps still run.
TEST(SchemaMigration, FileAtVersion8ThatHasTheLastColumnUpgrades) {
  TempDataHome home;
  writeFixture(storeFile(home), 8,
               {R"(CREATE TABLE "investment_holdings" ("id" TEXT NOT NULL, "appreciation_rate_period" TEXT NULL, )"
                R"(PRIMARY KEY ("id"));)",
                kOldTransactions, kOldRecurring, AccountSnapshotsTable::instance().createStatement()});

  ASSERT_NO_THROW(openStore());

  SqliteFile file(storeFile(home));
  EXPECT_EQ(11, file.userVersion());
  EXPECT_EQ(kAllIndexes, file.indexes());
  EXPECT_TRUE(contains(file.columnNames("recurring_transactions"), "linked_holding_id"));
  // acquisition_date is not added either, since its step applies only below version 8.
  EXPECT_EQ((Names{"id", "appreciation_rate_period"}), file.columnNames("investment_holdings"));
}

// A legacy snapshot without a month cannot be copied: the upgrade fails there,
// after it created tables and before it added columns and indexes.
const char* kLegacySnapshotWithoutMonth =
    "CREATE TABLE net_worth_snapshots (id TEXT NOT NULL PRIMARY KEY, account_id TEXT, holding_id TEXT, "
    "month TEXT, amount REAL NOT NULL DEFAULT 0, currency TEXT NOT NULL DEFAULT 'EUR', units REAL, price REAL);"
    "INSERT INTO net_worth_snapshots VALUES ('s1', 'a1', NULL, NULL, 120.5, 'EUR', NULL, NULL);";

TEST(SchemaMigration, FailedUpgradeChangesNothingAndFailsEveryStatement) {
  TempDataHome home;
  writeFixture(storeFile(home), 3, {kOldHoldings, kOldTransactions, kOldRecurring, kLegacySnapshotWithoutMonth});
  const Names before = SqliteFile(storeFile(home)).schemaDump();

  // One AppDatabase serves both statements, so the second sees the outcome of the first opening.
  AppDatabase database(openConnection());
  auto probe = [] { return [](SqlSession& session) { session.queryOne("SELECT 1"); }; };
  std::string firstError;
  try {
    database.run(probe()).wait();
    FAIL() << "the opening succeeded";
  } catch (const SqlError& error) {
    firstError = error.what();
  }
  // The error must come from the NOT NULL month column of account_snapshots, that is, from the
  // copy of s1.
  EXPECT_NE(std::string::npos, firstError.find("NOT NULL constraint failed: account_snapshots.month")) << firstError;
  try {
    // A later statement must fail with the same message rather than retry the upgrade.
    database.run(probe()).wait();
    FAIL() << "a later statement succeeded";
  } catch (const SqlError& error) {
    EXPECT_EQ(firstError, error.what());
  }
  EXPECT_EQ(1, database.connection().openCount());

  SqliteFile file(storeFile(home));
  // Version, schema and the legacy row are all as before: the tables created before the failure
  // were rolled back with the rest.
  EXPECT_EQ(3, file.userVersion());
  EXPECT_EQ(before, file.schemaDump());
  EXPECT_EQ("1", file.text("SELECT COUNT(*) FROM net_worth_snapshots"));
}

// The statements with which older builds upgraded a file, one by one and
// outside any transaction, writing the version last.
std::vector<std::string> olderBuildUpgrade(int fromVersion) {
  std::vector<std::string> statements;
  auto create = [&](const TableDefinition& table) { statements.push_back(table.createStatement()); };
  // Builds the ALTER statement from the current table definition, so each added column gets the
  // same definition a clean upgrade gives it.
  auto add = [&](const TableDefinition& table, const char* getter) {
    statements.push_back("ALTER TABLE \"" + table.name() + "\" ADD COLUMN " + table.column(getter).definition() + ";");
  };
  const auto& holdings = InvestmentHoldingsTable::instance();
  // Each condition mirrors one upgrade step, which applies to every version below its own number.
  if (fromVersion < 4) {
    create(AccountSnapshotsTable::instance());
    create(HoldingSnapshotsTable::instance());
  }
  // The legacy copy runs only from versions 2 and 3; holding units and prices missing there become
  // 0.
  if (fromVersion == 2 || fromVersion == 3) {
    statements.push_back(
        "INSERT INTO account_snapshots (id, account_id, month, balance, currency, source) "
        "SELECT id, account_id, month, amount, currency, 'auto' FROM net_worth_snapshots WHERE account_id IS NOT NULL");
    statements.push_back(
        "INSERT INTO holding_snapshots (id, holding_id, month, units, price_per_unit, currency, source) "
        "SELECT id, holding_id, month, COALESCE(units, 0), COALESCE(price, 0), currency, 'auto' "
        "FROM net_worth_snapshots WHERE holding_id IS NOT NULL");
    statements.push_back("DROP TABLE IF EXISTS \"net_worth_snapshots\";");
  }
  if (fromVersion < 5) add(holdings, "appreciationRate");
  if (fromVersion < 6) add(TransactionsTable::instance(), "linkedHoldingId");
  if (fromVersion < 7) create(AssetPriceCacheTable::instance());
  if (fromVersion < 8) add(holdings, "acquisitionDate");
  if (fromVersion < 9)
    for (const auto& statement : indexStatements()) statements.push_back(statement);
  if (fromVersion < 10) add(RecurringTransactionsTable::instance(), "linkedHoldingId");
  if (fromVersion < 11) add(holdings, "appreciationRatePeriod");
  return statements;
}

// The schema and the snapshot rows: what an upgrade must leave the same.
Names upgradedState(SqliteFile& file) {
  // Appends snapshot ids with month or units, so rows lost or copied twice show up as a
  // difference.
  Names state = file.schemaDump();
  for (const auto& row : file.column("SELECT id || '|' || month FROM account_snapshots ORDER BY id"))
    state.push_back("account snapshot " + row);
  for (const auto& row : file.column("SELECT id || '|' || units FROM holding_snapshots ORDER BY id"))
    state.push_back("holding snapshot " + row);
  return state;
}

TEST(SchemaMigration, FileThatAnOlderBuildLeftHalfUpgradedOpens) {
  for (const int version : {1, 3}) {
    std::vector<std::string> fixture = {kOldHoldings, kOldTransactions, kOldRecurring};
    if (version == 3) fixture.push_back(kLegacySnapshots);
    Names cleanUpgrade;
    {
      TempDataHome home;
      writeFixture(storeFile(home), version, fixture);
      openStore();
      SqliteFile file(storeFile(home));
      cleanUpgrade = upgradedState(file);
    }
    const auto statements = olderBuildUpgrade(version);
    // Each pass replays a longer prefix of the older build's statements without writing the
    // version, as if it had stopped there; for version 3, stopping after the third statement
    // leaves account rows copied while net_worth_snapshots still exists, and the opening must
    // still reach the reference state.
    for (std::size_t stoppedAfter = 1; stoppedAfter <= statements.size(); ++stoppedAfter) {
      SCOPED_TRACE("version " + std::to_string(version) + ", stopped after: " + statements[stoppedAfter - 1]);
      TempDataHome home;
      writeFixture(storeFile(home), version, fixture);
      {
        SqliteFile file(storeFile(home));
        // Each statement commits on its own, so the file keeps every step up to the stop.
        for (std::size_t i = 0; i < stoppedAfter; ++i) file.exec(statements[i]);
      }

      ASSERT_NO_THROW(openStore());

      SqliteFile file(storeFile(home));
      EXPECT_EQ(11, file.userVersion());
      EXPECT_EQ(cleanUpgrade, upgradedState(file));
    }
  }
}

}  // namespace
}  // namespace vandrelle
