// Writers killed with SIGKILL at random moments, then started again on what
// they left: every write that a writer reported done is there, nothing is
// there in part, and the next start opens the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/app_database.h"
#include "platform/files/application_support.h"
#include "platform/files/atomic_file.h"
#include "tests/support/child_process.h"
#include "tests/app/database/sqlite_file.h"
#include "tests/app/database/store_writer_protocol.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testkit::ChildProcess;
using testkit::SqliteFile;
using testkit::TempDataHome;

// The children name their folder after this identifier, as the test does.
constexpr const char* kIdentifier = "vandrelle-kill-and-restart";
constexpr int kIterations = 5;
constexpr auto kStartLimit = 10s;  // a safety net, not a speed check

class KillAndRestart : public ::testing::Test {
 protected:
  KillAndRestart() { setApplicationId(kIdentifier); }
  ~KillAndRestart() override { setApplicationId(""); }

  fs::path storeFile() const { return home_.supportDirectory() / kDatabaseFileName; }

  // Waits up to `limit` for the child's next line and expects it to be `line`.
  static void expectLine(ChildProcess& child, const std::string& line) {
    EXPECT_EQ(std::optional(line), child.readLine(std::chrono::duration_cast<std::chrono::milliseconds>(kStartLimit)));
  }

  // Lets the child work for a random while, then kills it.
  std::vector<std::string> killAfterRandomWhile(ChildProcess& child, int maxMilliseconds) {
    std::uniform_int_distribution<int> milliseconds(0, maxMilliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random_)));
    return child.kill();
  }

  TempDataHome home_;
  std::mt19937 random_{std::random_device{}()};
};

ChildProcess startStoreWriter(const std::string& run) { return ChildProcess(STORE_WRITER_CHILD, {kIdentifier, run}); }

std::vector<int> reportedBursts(const std::vector<std::string>& lines) {
  std::vector<int> bursts;
  for (const auto& line : lines)
    if (line.rfind("burst ", 0) == 0) bursts.push_back(std::stoi(line.substr(6)));
  return bursts;
}

// A sound file holding every reported burst of `run` whole, and no burst of
// any run in part.
void expectSoundStoreWithBursts(const fs::path& file, const std::string& run, const std::vector<int>& reported) {
  SqliteFile store(file);
  EXPECT_EQ("ok", store.text("PRAGMA integrity_check"));
  const auto tables = store.tables();
  if (std::find(tables.begin(), tables.end(), "transactions") == tables.end()) {
    // Killed before its schema step had committed.
    EXPECT_EQ(std::vector<int>{}, reported);
    return;
  }
  for (const int burst : reported) {
    EXPECT_EQ(std::to_string(testkit::kStoreWriterBurstRows),
              store.text("SELECT COUNT(*) FROM transactions WHERE id LIKE '" +
                         testkit::storeWriterBurstPrefix(run, burst) + "%'"))
        << "burst " << burst << " of " << run;
  }
  EXPECT_EQ(std::vector<std::string>{},
            store.column("SELECT substr(id, 1, instr(id, '-row-')) AS burst FROM transactions "
                         "GROUP BY burst HAVING COUNT(*) <> " + std::to_string(testkit::kStoreWriterBurstRows)))
      << "bursts stored in part";
}

TEST_F(KillAndRestart, KilledStoreWriterKeepsEveryReportedBurst) {
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    const std::string run = "run" + std::to_string(iteration);
    SCOPED_TRACE(run);
    ChildProcess writer = startStoreWriter(run);
    expectLine(writer, "opening");
    const auto lines = killAfterRandomWhile(writer, 150);
    expectSoundStoreWithBursts(storeFile(), run, reportedBursts(lines));
  }
  ChildProcess restarted = startStoreWriter("last");
  expectLine(restarted, "opening");
  expectLine(restarted, "opened");
}

// The preference writer says "ready" once its first rewrite is on disk and
// then keeps rewriting the file with a counter and a payload that matches it.
TEST_F(KillAndRestart, KilledPreferenceWriterLeavesAWholeFileThatLoads) {
  // The preference store's file in the application-support folder.
  const fs::path file = home_.supportDirectory() / "preferences.json";
  for (int iteration = 0; iteration <= kIterations; ++iteration) {
    SCOPED_TRACE("start " + std::to_string(iteration));
    // A start after a kill loads what the killed writer left, or never says ready.
    ChildProcess writer(PREFERENCE_WRITER_CHILD, {kIdentifier});
    expectLine(writer, "ready");
    if (iteration == kIterations) break;
    killAfterRandomWhile(writer, 100);

    const auto onDisk = nlohmann::json::parse(readWholeFile(file));
    const long round = std::stol(onDisk.at("vandrel.counter").get<std::string>());
    EXPECT_LE(0, round);
    const char letter = static_cast<char>('a' + round % 26);
    EXPECT_EQ(std::string(256 * 1024, letter), onDisk.at("vandrel.payload").get<std::string>());
  }
}

// A version-3 store as older builds left it, with enough legacy snapshots
// that the upgrade takes a while: the tables without the columns that later
// versions added, no snapshot tables, no price cache, no indexes.
std::string withoutColumns(const TableDefinition& table, const std::vector<const char*>& getters) {
  std::string sql = table.createStatement();
  for (const char* getter : getters) {
    const std::string definition = ", " + table.column(getter).definition();
    sql.erase(sql.find(definition), definition.size());
  }
  return sql;
}

constexpr int kLegacySnapshots = 10000;

void writeVersion3Store(const fs::path& file) {
  SqliteFile store(file);
  store.exec("BEGIN");
  store.exec(AccountsTable::instance().createStatement());
  store.exec(withoutColumns(InvestmentHoldingsTable::instance(),
                            {"appreciationRate", "acquisitionDate", "appreciationRatePeriod"}));
  store.exec(withoutColumns(TransactionsTable::instance(), {"linkedHoldingId"}));
  store.exec(BudgetsTable::instance().createStatement());
  store.exec(withoutColumns(RecurringTransactionsTable::instance(), {"linkedHoldingId"}));
  store.exec(SavingsGoalsTable::instance().createStatement());
  store.exec(LinkedAccountsTable::instance().createStatement());
  store.exec(
      "CREATE TABLE net_worth_snapshots (id TEXT NOT NULL PRIMARY KEY, account_id TEXT, holding_id TEXT, "
      "month TEXT NOT NULL, amount REAL NOT NULL DEFAULT 0, currency TEXT NOT NULL DEFAULT 'EUR', units REAL, "
      "price REAL)");
  store.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(kLegacySnapshots) +
             ") INSERT INTO net_worth_snapshots SELECT 's' || i, CASE WHEN i % 2 = 0 THEN 'a1' END, "
             "CASE WHEN i % 2 = 1 THEN 'h1' END, '2024-01', i, 'EUR', NULL, 1.5 FROM n");
  store.exec("PRAGMA user_version = 3");
  store.exec("COMMIT");
}

// The schema and the number of snapshots: what a finished upgrade leaves.
std::vector<std::string> upgradeResult(const fs::path& file) {
  SqliteFile store(file);
  auto state = store.schemaDump();
  state.push_back("snapshots " + store.text("SELECT (SELECT COUNT(*) FROM account_snapshots) + "
                                            "(SELECT COUNT(*) FROM holding_snapshots)"));
  return state;
}

TEST_F(KillAndRestart, KilledUpgradeLeavesTheOldVersionOrTheNewOne) {
  writeVersion3Store(storeFile());
  const auto oldSchema = SqliteFile(storeFile()).schemaDump();
  {
    ChildProcess writer = startStoreWriter("clean");
    expectLine(writer, "opening");
    expectLine(writer, "opened");
  }
  const auto upgraded = upgradeResult(storeFile());
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    const std::string run = "run" + std::to_string(iteration);
    SCOPED_TRACE(run);
    fs::remove(storeFile());
    writeVersion3Store(storeFile());
    ChildProcess writer = startStoreWriter(run);
    expectLine(writer, "opening");
    const auto lines = killAfterRandomWhile(writer, 120);

    const bool opened = std::find(lines.begin(), lines.end(), "opened") != lines.end();
    expectSoundStoreWithBursts(storeFile(), run, reportedBursts(lines));
    const auto version = SqliteFile(storeFile()).userVersion();
    if (version == 3) {
      EXPECT_FALSE(opened) << "the child reported an upgrade that is not there";
      EXPECT_EQ(oldSchema, SqliteFile(storeFile()).schemaDump());
    } else {
      EXPECT_EQ(11, version);
      EXPECT_EQ(upgraded, upgradeResult(storeFile()));
    }

    ChildProcess restarted = startStoreWriter(run + "-restart");
    expectLine(restarted, "opening");
    expectLine(restarted, "opened");
  }
}

}  // namespace
}  // namespace vandrelle
