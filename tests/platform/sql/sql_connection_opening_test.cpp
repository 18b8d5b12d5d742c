/*
 * Checks how SqlConnection opens its database on the worker: locating the file, opening it and
 * running preparation, which failures later jobs inherit and which the next job retries, and how
 * opening and writes wait on a lock another SQLite connection holds. DatabaseFile can spoil only
 * the first open, and LockHolder holds an exclusive lock from a raw sqlite3 handle until released.
 * Each test drives the main loop through pumpWait or pumpUntil, then compares outcomes with counts
 * of locate calls, preparations and openCount.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/sql/sql_connection.h"
#include "platform/sql/sql_error.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::pumpUntil;
using testkit::pumpWait;
using testkit::TempDirectory;

// The error message of a finished task, or nullopt when it succeeded.
std::optional<std::string> errorOf(const Task<void>& task) {
  // pumpWait rethrows the job's failure; only std::exception errors become a message, and anything
  // else leaves the test.
  try {
    pumpWait(task);
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
}

// Polls each millisecond and gives up after 20 seconds whether or not the flag rose, so a broken
// case fails its checks instead of hanging.
void waitFor(const std::atomic<bool>& flag) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!flag && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
}

// Where the database goes. When asked to, the first opening finds a plain
// file where its folder should be, so SQLite cannot open it; the file is gone
// by the next try.
class DatabaseFile {
 public:
  explicit DatabaseFile(bool blockFirstOpening) : blockFirstOpening_(blockFirstOpening) {}

  // Worker only.
  std::filesystem::path locate() {
    const auto folder = temp_.path() / "data";
    if (blockFirstOpening_ && firstTry_) {
      // A regular file named "data" becomes the parent of "data/test.db", so SQLite cannot create
      // the database there.
      std::ofstream(folder) << "in the way";
    } else {
      // Later calls remove that file; remove on a missing path just returns false.
      std::filesystem::remove(folder);
    }
    firstTry_ = false;
    return folder / "test.db";
  }

 private:
  TempDirectory temp_;
  bool blockFirstOpening_;
  bool firstTry_ = true;
};

// Three switches for what fails, the expected outcome of each of two jobs, and the expected counts
// of locating, opening and preparing.
struct OpeningCase {
  const char* name;
  bool locateFails;
  bool firstOpenFails;
  bool prepareFails;
  bool firstSucceeds;
  bool secondSucceeds;
  int locates;
  int opens;
  int prepares;
};

// Trace of the third row: the first open fails, and the second job locates again (2), opens (1)
// and prepares once. A failed open is therefore counted by neither openCount nor prepares and is
// retried, while the locate and preparation failures of rows two and four fail both jobs after one
// attempt.
const OpeningCase kOpeningCases[] = {
    {"a sound opening runs once for two jobs", false, false, false, true, true, 1, 1, 1},
    {"a failure to locate the file is remembered", true, false, false, false, false, 1, 0, 0},
    {"a failure to open the file is tried again by the next job", false, true, false, false, true, 2, 1, 1},
    {"a failed preparation is remembered", false, false, true, false, false, 1, 1, 1},
};

TEST(SqlConnectionOpening, RunsOnceForJobsIssuedTogetherAndRemembersWhatItShould) {
  for (const auto& c : kOpeningCases) {
    DatabaseFile file(c.firstOpenFails);
    std::atomic<bool> bothIssued{false};
    std::atomic<int> locates{0};
    std::atomic<int> prepares{0};
    SqlConnection connection({[&] {
                                // Runs on the worker and holds the opening until both jobs are
                                // queued, so the counts show whether one opening served both.
                                waitFor(bothIssued);
                                ++locates;
                                if (c.locateFails) throw std::runtime_error("no home folder");
                                return file.locate();
                              },
                              [&](SqlSession& session) {
                                ++prepares;
                                if (c.prepareFails) throw std::runtime_error("migration failed");
                                session.execute("CREATE TABLE t(x)");
                              }});
    auto insert = [](SqlSession& session) { session.execute("INSERT INTO t VALUES (1)"); };
    auto first = connection.run(insert);
    auto second = connection.run(insert);
    bothIssued = true;

    const auto firstError = errorOf(first);
    const auto secondError = errorOf(second);
    EXPECT_EQ(c.firstSucceeds, !firstError) << c.name << ": " << firstError.value_or("");
    EXPECT_EQ(c.secondSucceeds, !secondError) << c.name << ": " << secondError.value_or("");
    // A remembered failure reaches both jobs with the same message.
    if (firstError && secondError) {
      EXPECT_EQ(*firstError, *secondError) << c.name;
    }
    EXPECT_EQ(c.locates, locates) << c.name;
    EXPECT_EQ(c.opens, connection.openCount()) << c.name;
    EXPECT_EQ(c.prepares, prepares) << c.name;
  }
}

TEST(SqlConnectionOpening, StreamWatchedBeforeAFailedOpeningRunsOnceTheFileOpens) {
  DatabaseFile file(true);
  SqlConnection connection({[&] { return file.locate(); },
                            [](SqlSession& session) { session.execute("CREATE TABLE t(x)"); }});
  auto stream = connection.watch<std::int64_t>(
      {"t"}, [](SqlSession& s) { return s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n"); });
  std::vector<std::int64_t> values;
  int errors = 0;
  auto subscription = stream.listen([&](const std::int64_t& n) { values.push_back(n); },
                                    [&](std::exception_ptr) { ++errors; });
  // The failed opening delivers an error and no value.
  ASSERT_TRUE(pumpUntil([&] { return errors == 1; }));

  // The second locate removes the blocking file, so this job opens, prepares and inserts, and the
  // stream re-runs with a count of 1.
  pumpWait(connection.run([](SqlSession& s) { s.execute("INSERT INTO t VALUES (1)"); }));
  ASSERT_TRUE(pumpUntil([&] { return !values.empty(); }));
  EXPECT_EQ(std::vector<std::int64_t>{1}, values);
}

// A second, plain SQLite connection that holds the file locked against every
// other connection until released.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    // BEGIN EXCLUSIVE takes the lock at once rather than at the first write, and keeps it until
    // release.
    execute("CREATE TABLE IF NOT EXISTS t(x)");
    execute("BEGIN EXCLUSIVE");
  }
  ~LockHolder() { sqlite3_close(db_); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Commits the exclusive transaction, dropping the lock; the destructor only closes the handle.
  void release() { execute("COMMIT"); }

 private:
  void execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_ = nullptr;
};

// A connection to `file` whose preparation creates the table when missing.
SqlConnection::Options sharedFileOptions(const std::filesystem::path& file, std::atomic<int>& prepares) {
  // The path is copied, but prepares is held by reference and must outlive the connection; IF NOT
  // EXISTS lets preparation run again on a reopen or on a file already set up.
  return {[file] { return file; },
          [&prepares](SqlSession& session) {
            ++prepares;
            session.execute("CREATE TABLE IF NOT EXISTS t(x)");
          }};
}

void insertOne(SqlSession& session) { session.execute("INSERT INTO t VALUES (1)"); }

TEST(SqlConnectionOpening, EveryConnectionWaitsFiveSecondsForALock) {
  TempDirectory temp;
  std::atomic<int> prepares{0};
  SqlConnection connection(sharedFileOptions(temp.path() / "shared.db", prepares));
  // SQLite reports the busy time-out in a column named timeout; default options are expected to
  // set 5000 milliseconds.
  auto timeout = pumpWait(connection.run([](SqlSession& s) { return s.queryOne("PRAGMA busy_timeout")->integer("timeout"); }));
  EXPECT_EQ(5000, timeout);
}

TEST(SqlConnectionOpening, LockHeldAtStartDelaysTheFirstJobInsteadOfFailingIt) {
  TempDirectory temp;
  const auto file = temp.path() / "shared.db";
  LockHolder holder(file);
  std::atomic<int> prepares{0};
  std::atomic<bool> opening{false};
  auto options = sharedFileOptions(file, prepares);
  options.locateFile = [&, file] {
    opening = true;
    return file;
  };
  SqlConnection connection(options);
  auto first = connection.run(insertOne);
  waitFor(opening);
  std::this_thread::sleep_for(200ms);  // the opening meets the lock whenever it gets there
  // The opening has either met the lock or not yet reached it; either way the first job must
  // succeed, not fail.
  holder.release();

  EXPECT_EQ(std::nullopt, errorOf(first));
  EXPECT_EQ(1, pumpWait(connection.run([](SqlSession& s) { return s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n"); })));
}

TEST(SqlConnectionOpening, LockConflictWhileOpeningIsTriedAgainByTheNextJob) {
  TempDirectory temp;
  const auto file = temp.path() / "shared.db";
  LockHolder holder(file);
  std::atomic<int> prepares{0};
  auto options = sharedFileOptions(file, prepares);
  options.busyTimeout = 20ms;
  options.lockWaitLimit = 50ms;
  SqlConnection connection(options);

  int firstCode = SQLITE_OK;
  try {
    pumpWait(connection.run(insertOne));
  } catch (const SqlError& error) {
    // Masking with 0xff keeps SQLite's primary result code and drops any extended code.
    firstCode = error.code() & 0xff;
  }
  EXPECT_EQ(SQLITE_BUSY, firstCode);

  holder.release();
  EXPECT_EQ(std::nullopt, errorOf(connection.run(insertOne)));
  // Two preparations and two opens show that the first attempt opened the file and began preparing
  // before the lock stopped it. Unlike a failed preparation, this failure is not remembered.
  EXPECT_EQ(2, prepares);
  EXPECT_EQ(2, connection.openCount());
}

// Another instance may hold the store longer than the busy time-out (a
// long import): a write waits for it within the lock wait limit.
TEST(SqlConnectionOpening, WriteMeetingALockLongerThanTheBusyTimeOutWaitsForItWithinTheLimit) {
  TempDirectory temp;
  const auto file = temp.path() / "shared.db";
  std::atomic<int> prepares{0};
  auto options = sharedFileOptions(file, prepares);
  options.busyTimeout = 20ms;
  SqlConnection connection(options);
  // Opens the connection before the lock exists, so the lock is met by the writes below, not by
  // opening.
  pumpWait(connection.run(insertOne));

  LockHolder holder(file);
  auto single = connection.run(insertOne);
  auto scoped = connection.run([](SqlSession& s) { s.transaction([&] { insertOne(s); }); });
  std::this_thread::sleep_for(300ms);  // fifteen busy time-outs
  // Still waiting rather than failed, as the default lockWaitLimit outlasts this wait.
  EXPECT_FALSE(single.isReady());
  holder.release();

  EXPECT_EQ(std::nullopt, errorOf(single));
  EXPECT_EQ(std::nullopt, errorOf(scoped));
  EXPECT_EQ(3, pumpWait(connection.run([](SqlSession& s) { return s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n"); })));
}

TEST(SqlConnectionOpening, WriteMeetingALockBeyondTheLimitFailsWithTheLockError) {
  TempDirectory temp;
  const auto file = temp.path() / "shared.db";
  std::atomic<int> prepares{0};
  auto options = sharedFileOptions(file, prepares);
  options.busyTimeout = 20ms;
  options.lockWaitLimit = 200ms;
  SqlConnection connection(options);
  pumpWait(connection.run(insertOne));

  LockHolder holder(file);
  // Both writes are issued before either is waited on, so each meets the lock.
  for (const auto& write : {connection.run(insertOne),
                            connection.run([](SqlSession& s) { s.transaction([&] { insertOne(s); }); })}) {
    int code = SQLITE_OK;
    try {
      pumpWait(write);
    } catch (const SqlError& error) {
      code = error.code() & 0xff;
    }
    EXPECT_EQ(SQLITE_BUSY, code);
  }
  holder.release();
  // Only the insert made before the lock remains.
  EXPECT_EQ(1, pumpWait(connection.run([](SqlSession& s) { return s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n"); })));
}

}  // namespace
}  // namespace vandrelle
