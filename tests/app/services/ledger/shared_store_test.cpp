// Two instances of the application's engine on one data folder, as two
// windows of the application are, each running its start-up maintenance
// beside other instances that write and read: every due recurring entry is
// written exactly once, every write an instance reported is there, and no
// maintenance run is lost to a busy store.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/database/app_database.h"
#include "app/models/recurring_transaction.h"
#include "app/services/ledger/recurring_engine.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "tests/app/database/sqlite_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testkit::ChildProcess;
using testkit::SqliteFile;
using testkit::TempDataHome;

// Every child instance gets this identifier as its first argument, and the fixture sets it in this
// process too, so the children and the checks at the end resolve the same data folder.
constexpr const char* kSharedIdentifier = "vandrelle-shared-store";
// Each series is monthly from 15 December 2023, so by 15 April 2024 at noon it owes 5 entries
// (December through April): 25 × 5 = 125, the count asserted below.
constexpr int kSeries = 25;
// The whole scenario runs this many times, each time on a fresh data home, because a collision
// between instances need not show on every run.
constexpr int kRounds = 2;
// Each of the two writers makes this many single writes, so 160 reported ids are expected in all.
constexpr int kSingleWrites = 80;
constexpr auto kInstanceLimit = 5min;  // a safety net, not a speed check

// What one instance wrote on its standard output and error.
struct InstanceOutput {
  std::vector<std::string> lines;
  std::string errors;
};

// A child instance that starts as soon as it is constructed, so the six built one after another in
// the test all run at once on the same store; its standard error goes to a file, and its standard
// output is read by finish.
class Instance {
 public:
  // SHARED_STORE_CHILD is passed as the program to start; withIdentifier puts the shared
  // identifier before the mode arguments the child expects.
  Instance(const fs::path& errorFile, const std::vector<std::string>& arguments)
      : errorFile_(errorFile), child_(SHARED_STORE_CHILD, withIdentifier(arguments), {.standardError = errorFile}) {}

  // Every line up to "done" (or the end of its output), and its errors.
  InstanceOutput finish() {
    InstanceOutput output;
    // Each read waits at most kInstanceLimit, so the limit bounds the wait for one line rather
    // than the whole instance; an empty result ends the loop just as "done" does, and "done"
    // itself is never kept.
    while (auto line = child_.readLine(std::chrono::duration_cast<std::chrono::milliseconds>(kInstanceLimit))) {
      if (*line == "done") break;
      output.lines.push_back(*line);
    }
    // The whole error file becomes one string, so the checks can require it to be empty or search
    // it for a word.
    std::ifstream errors(errorFile_);
    std::ostringstream text;
    text << errors.rdbuf();
    output.errors = text.str();
    return output;
  }

 private:
  // For example, {"maintain"} becomes {kSharedIdentifier, "maintain"}.
  static std::vector<std::string> withIdentifier(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kSharedIdentifier);
    return arguments;
  }

  fs::path errorFile_;
  ChildProcess child_;
};

// The ids the seeded series owe on 15 April 2024 at noon.
std::set<std::string> dueRecurringIds() {
  std::set<std::string> ids;
  const auto now = localDateTime(2024, 4, 15, 12, 0);
  for (int i = 0; i < kSeries; ++i) {
    const RecurringTransaction series({.id = "s" + std::to_string(i), .frequency = "monthly",
                                       .nextDate = localDate(2023, 12, 15)});
    // Now is noon on 15 April, so the April occurrence still counts; this is what makes five per
    // series.
    for (auto occurrence = series.nextDate(); occurrence <= now;
         occurrence = series.calculateNextOccurrence(occurrence))
      ids.insert(recurringTransactionId(series.id(), occurrence));
  }
  return ids;
}

// rfind(prefix, 0) == 0 is a starts-with test, and the prefix is cut off: "wrote w1-3" with "wrote
// " gives "w1-3".
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

// Sets the shared identifier in this process while a test runs and resets it in the destructor;
// home_ is replaced at the start of each round.
class SharedStoreTest : public ::testing::Test {
 protected:
  SharedStoreTest() { setApplicationId(kSharedIdentifier); }
  ~SharedStoreTest() override { setApplicationId(""); }

  // The database file of the current round's home, opened only after every instance has finished.
  fs::path storeFile() const { return home_->supportDirectory() / kDatabaseFileName; }
  fs::path errorFile(const std::string& name) const { return home_->path() / (name + ".err"); }

  std::unique_ptr<TempDataHome> home_;
};

TEST_F(SharedStoreTest, TwoInstancesMaintainingBesideWritersWriteEveryDueEntryOnceAndLoseNoWrite) {
  // The expected recurring ids depend only on the constants, so they are worked out once for all
  // rounds.
  const std::set<std::string> due = dueRecurringIds();
  ASSERT_EQ(125u, due.size());
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    home_ = std::make_unique<TempDataHome>();
    // finish blocks until "done", so the account and its series are in place before any of the six
    // concurrent instances starts.
    const auto seeded = Instance(errorFile("seed"), {"seed", std::to_string(kSeries)}).finish();
    ASSERT_EQ("", seeded.errors);

    // Two rounds of 150000 rows, each round one database transaction, keep the store busy while
    // the maintainers run.
    Instance bulk(errorFile("bulk"), {"bulk", "b", "2", "150000"});
    // Six full exports, each one long read beside the writes.
    Instance exporter(errorFile("export"), {"export", "6"});
    Instance first(errorFile("first"), {"maintain"});
    Instance second(errorFile("second"), {"maintain"});
    Instance writer1(errorFile("w1"), {"write", "w1", std::to_string(kSingleWrites)});
    Instance writer2(errorFile("w2"), {"write", "w2", std::to_string(kSingleWrites)});

    std::vector<std::string> reported;
    // Writers are drained first; their ids are gathered so they can be looked up in the store
    // after every instance has ended.
    for (Instance* writer : {&writer1, &writer2}) {
      const auto output = writer->finish();
      EXPECT_EQ("", output.errors);
      EXPECT_EQ(std::vector<std::string>{}, linesStartingWith(output.lines, "failed "));
      for (const auto& id : linesStartingWith(output.lines, "wrote ")) reported.push_back(id);
    }
    for (Instance* maintainer : {&first, &second}) {
      const auto output = maintainer->finish();
      // Exactly one line: maintenance finished and printed nothing before "done".
      EXPECT_EQ(std::vector<std::string>{"maintained"}, output.lines);
      // Logged messages are allowed, but none of them may contain "error".
      EXPECT_EQ(std::string::npos, output.errors.find("error")) << output.errors;
    }
    const auto bulkOutput = bulk.finish();
    EXPECT_EQ(2u, linesStartingWith(bulkOutput.lines, "bulk ").size());
    EXPECT_EQ("", bulkOutput.errors);
    EXPECT_EQ("", exporter.finish().errors);

    SqliteFile store(storeFile());
    // Generated recurring entries carry the "rt-" prefix; ordering by id matches the sorted
    // std::set, so a missing or doubled entry shows up as a mismatch.
    const auto recurring = store.column("SELECT id FROM transactions WHERE id LIKE 'rt-%' ORDER BY id");
    EXPECT_EQ(std::vector<std::string>(due.begin(), due.end()), recurring);
    EXPECT_EQ(2u * kSingleWrites, reported.size());
    for (const auto& id : reported)
      EXPECT_EQ("1", store.text("SELECT COUNT(*) FROM transactions WHERE id = '" + id + "'")) << id;
    // Income adds its amount and anything else subtracts it. With every row present: 160 singles +
    // 300000 bulk rows at +1, and 125 recurring entries at −2, give 299910.00, which must equal
    // the balance of an account that started at 0.
    EXPECT_EQ(store.text("SELECT printf('%.2f', SUM(CASE WHEN is_income THEN amount ELSE -amount END)) "
                         "FROM transactions"),
              store.text("SELECT printf('%.2f', balance) FROM accounts WHERE id = 'a'"))
        << "every entry counted once in the balance";
  }
}

}  // namespace
}  // namespace vandrelle
