/*
 * Checks SqlConnection's job queue and SqlSession's scopes. Jobs run in issue order on a worker
 * while the main loop stays free, and a nested scope commits or undoes with its outer scope.
 * Another caller's job waits for an open scope, two connections share one file through SQLite
 * locking, and a read scope sees one state while holding a writer off. Close finishes issued jobs
 * and then refuses new ones. SqlTestConnection supplies a connection with the schema applied, and
 * pumpWait or pumpUntil turn the main loop until a task settles.
 */
#include "platform/sql/sql_connection.h"

#include <glibmm/main.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/sql/sql_error.h"
#include "tests/platform/sql/sql_test_connection.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::DiskSyncs;
using testkit::pumpUntil;
using testkit::pumpWait;
using testkit::SqlTestConnection;
using testkit::TempDirectory;

// name is NOT NULL so that inserting NULL dependably makes a statement fail.
constexpr const char* kConnectionSchema = "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL)";

void insertName(SqlSession& session, const std::string& name) {
  session.execute("INSERT INTO t(name) VALUES (?)", {name});
}

// A helper with a scope of its own, as store operations have.
void insertNameInScope(SqlSession& session, const std::string& name) {
  session.transaction([&] { insertName(session, name); });
}

// Each job's then callback records its index, so reported checks the order of completions and the
// ids check the order of execution; for row i both must equal i.
TEST(SqlConnectionJobs, ThousandJobsRunAndReportInTheOrderIssued) {
  SqlTestConnection connection(kConnectionSchema, DiskSyncs::off);
  std::vector<int> reported;
  for (int i = 0; i < 1000; ++i) {
    connection->run([i](SqlSession& session) { insertName(session, std::to_string(i)); })
        .then([&reported, i] { reported.push_back(i); });
  }
  ASSERT_TRUE(pumpUntil([&] { return reported.size() == 1000; }));
  auto rows = pumpWait(connection->run([](SqlSession& session) {
    return session.query("SELECT name FROM t ORDER BY id");
  }));
  ASSERT_EQ(1000u, rows.size());
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(std::to_string(i), rows[i].text("name")) << "row " << i;
    ASSERT_EQ(i, reported[i]) << "report " << i;
  }
}

// body runs inside an outer transaction; fails and rowsKept are the expected outcome and row count
// of t.
struct ScopeCase {
  const char* name;
  std::function<void(SqlSession&)> body;  // runs inside the outer scope
  bool fails;
  std::int64_t rowsKept;
};

// In the third case the NULL insert fails inside the nested scope, and the error passing out
// through the outer scope undoes the outer row as well, leaving 0 rows.
const ScopeCase kScopeCases[] = {
    {"a scope that returns commits its own and its helper's statements",
     [](SqlSession& s) {
       insertName(s, "outer");
       insertNameInScope(s, "nested");
     },
     false, 2},
    {"a failing statement after a nested helper undoes both",
     [](SqlSession& s) {
       insertName(s, "outer");
       insertNameInScope(s, "nested");
       s.execute("INSERT INTO t(name) VALUES (NULL)");
     },
     true, 0},
    {"a failing statement inside the nested helper undoes the outer one too",
     [](SqlSession& s) {
       insertName(s, "outer");
       s.transaction([&] {
         insertName(s, "nested");
         s.execute("INSERT INTO t(name) VALUES (NULL)");
       });
     },
     true, 0},
    {"an exception that is not SQL undoes the scope",
     [](SqlSession& s) {
       insertNameInScope(s, "nested");
       throw std::runtime_error("stop");
     },
     true, 0},
};

TEST(SqlSessionTransaction, OuterScopeCommitsOrUndoesEveryStatement) {
  for (const auto& c : kScopeCases) {
    SqlTestConnection connection(kConnectionSchema);
    // Every body is wrapped in an outer scope, so each case nests at least one level deep.
    auto task = connection->run([&c](SqlSession& session) { session.transaction([&] { c.body(session); }); });
    bool failed = false;
    try {
      pumpWait(task);
    } catch (const std::exception&) {
      failed = true;
    }
    EXPECT_EQ(c.fails, failed) << c.name;
    EXPECT_EQ(c.rowsKept, connection.count("t")) << c.name;
    // The next job starts outside any transaction.
    EXPECT_FALSE(pumpWait(connection->run([](SqlSession& s) { return s.inTransaction(); }))) << c.name;
  }
}

TEST(SqlSessionTransaction, StatementFromAnotherCallerRunsAfterTheScopeCommits) {
  SqlTestConnection connection(kConnectionSchema);
  std::mutex mutex;
  std::vector<std::string> events;
  auto log = [&](std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
  };
  std::promise<void> scopeOpen;
  std::promise<void> otherIssued;
  auto otherIssuedSignal = otherIssued.get_future();

  // The holder job keeps its scope open across a wait for the other thread, so the other job is
  // queued while the transaction is uncommitted.
  auto holder = connection->run([&](SqlSession& session) {
    session.transaction([&] {
      insertName(session, "first");
      scopeOpen.set_value();
      // Bounded at 20 s so a missing signal cannot hang the job.
      otherIssuedSignal.wait_for(20s);
      insertName(session, "second");
    });
    log("scope committed");
  });

  std::int64_t seenByOther = -1;
  // Issues from a second thread and blocks on task.wait, leaving the main thread to pump holder.
  std::thread other([&] {
    scopeOpen.get_future().wait();
    auto task = connection->run([&](SqlSession& session) {
      log("other caller ran");
      return session.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n");
    });
    log("other caller issued");
    otherIssued.set_value();
    seenByOther = task.wait();
  });
  pumpWait(holder);
  other.join();

  EXPECT_EQ(2, seenByOther);
  // "other caller issued" before "scope committed" shows the job was queued during the scope;
  // "ran" last, with a count of 2, shows it waited for the commit.
  EXPECT_EQ((std::vector<std::string>{"other caller issued", "scope committed", "other caller ran"}), events);
}

TEST(SqlConnectionJobs, LargeQueryLeavesTheMainLoopRunning) {
  SqlTestConnection connection(kConnectionSchema);
  constexpr int kRows = 100000;
  // Loads 100000 rows in one scope, so the following query returns a large result.
  pumpWait(connection->run([](SqlSession& session) {
    session.transaction([&] {
      for (int i = 0; i < kRows; ++i) insertName(session, "name " + std::to_string(i));
    });
  }));

  std::atomic<int> ticks{0};
  // Fires every millisecond on the main loop; returning true keeps it connected.
  auto timer = Glib::signal_timeout().connect([&] {
    ++ticks;
    return true;
  }, 1);
  // Waits on the worker for the main-loop timer to fire a few more times: it
  // can only do so if the main loop is free while the job runs.
  auto mainLoopTicks = [&] {
    // The target is three past the current count, so only ticks during the job count.
    const int target = ticks.load() + 3;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (ticks.load() < target && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    return ticks.load() >= target;
  };
  std::atomic<bool> tickedDuringQuery{false};
  auto task = connection->run([&](SqlSession& session) {
    auto rows = session.query("SELECT id, name FROM t ORDER BY id");
    // Runs on the worker inside the job; if the main loop were blocked until the job ended, the
    // ticks could not advance and this would return false after 20 s.
    tickedDuringQuery = mainLoopTicks();
    return rows;
  });
  // pumpWait turns the main loop, which is what lets the timer tick.
  auto rows = pumpWait(task);
  timer.disconnect();

  EXPECT_TRUE(tickedDuringQuery);
  ASSERT_EQ(static_cast<std::size_t>(kRows), rows.size());
  EXPECT_EQ("name 99999", rows.back().text("name"));
}

SqlConnection::Options fileOptions(const std::filesystem::path& file) {
  return {[file] { return file; },
          [](SqlSession& session) {
            // Synchronous writes are turned off for speed; IF NOT EXISTS lets both connections on
            // one file run the same preparation.
            session.execute("PRAGMA synchronous = OFF");
            session.execute("CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
          }};
}

TEST(SqlConnectionJobs, TwoConnectionsOnOneFileBothWriteThroughSQLiteLocking) {
  TempDirectory temp;
  const auto file = temp.path() / "shared.db";
  SqlConnection first(fileOptions(file));
  SqlConnection second(fileOptions(file));
  constexpr int kWritesEach = 200;
  std::vector<Task<void>> writes;
  // Each write reads before it writes, inside its scope, as store writes do.
  auto readThenWrite = [](std::string name) {
    return [name](SqlSession& session) {
      session.transaction([&] {
        session.queryOne("SELECT COUNT(*) AS n FROM t");
        insertName(session, name);
      });
    };
  };
  // Issues alternate between the two connections, so their scopes contend for the file's lock
  // between a read and a write; none of the 400 writes may fail.
  for (int i = 0; i < kWritesEach; ++i) {
    writes.push_back(first.run(readThenWrite("first " + std::to_string(i))));
    writes.push_back(second.run(readThenWrite("second " + std::to_string(i))));
  }
  int failures = 0;
  std::string firstFailure;
  // Counts failures and keeps the first message for the report.
  for (auto& write : writes) {
    try {
      pumpWait(write);
    } catch (const std::exception& error) {
      if (failures++ == 0) firstFailure = error.what();
    }
  }
  EXPECT_EQ(0, failures) << firstFailure;
  // Read through the second connection, the count includes every write of both.
  EXPECT_EQ(2 * kWritesEach, pumpWait(second.run([](SqlSession& s) {
              return s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n");
            })));
}

// The other connection's write is issued once the scope has read, and the
// scope reads again after giving it every chance to commit.
TEST(SqlSessionReadTransaction, AnotherConnectionsWriteCommitsOnlyOnceTheScopeHasEnded) {
  TempDirectory temp;
  const auto file = temp.path() / "shared.db";
  SqlConnection reader(fileOptions(file));
  SqlConnection writer(fileOptions(file));
  pumpWait(writer.run([](SqlSession& session) { insertName(session, "before"); }));
  std::promise<void> firstRead;
  std::shared_future<void> writeIssued;
  std::promise<std::shared_future<void>> writeHandedOver;
  auto counts = reader.run([&](SqlSession& session) {
    return session.readTransaction([&] {
      const auto first = session.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n");
      firstRead.set_value();
      // Blocks the reader's worker until the main thread hands over the future that the writer's
      // job will complete.
      const auto written = writeHandedOver.get_future().get();
      // Bounds a wait for what must not happen: the write ending.
      const bool writeEnded = written.wait_for(500ms) == std::future_status::ready;
      const auto second = session.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n");
      return std::make_tuple(first, second, writeEnded);
    });
  });
  firstRead.get_future().wait();
  // Held in a shared_ptr so the writer's job and the future given to the reader refer to one
  // promise.
  auto done = std::make_shared<std::promise<void>>();
  writeHandedOver.set_value(done->get_future().share());
  auto write = writer.run([done](SqlSession& session) {
    insertNameInScope(session, "during");
    done->set_value();
  });

  const auto [first, second, writeEnded] = pumpWait(counts);
  pumpWait(write);
  EXPECT_EQ(1, first);
  // A second count of 1 shows the write neither committed nor became visible while the read scope
  // was open.
  EXPECT_EQ(1, second) << "the scope's reads see one state";
  EXPECT_FALSE(writeEnded) << "the write waited for the scope";
  // Once the scope ended, the write went through.
  EXPECT_EQ(2, pumpWait(reader.run([](SqlSession& s) { return s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n"); })));
}

TEST(SqlSessionReadTransaction, AFirstReadThatMeetsALockHeldPastTheBusyTimeOutWaitsForIt) {
  TempDirectory temp;
  const auto file = temp.path() / "shared.db";
  auto options = fileOptions(file);
  // A 10 ms busy time-out, far below the 300 ms the read is later kept waiting.
  options.busyTimeout = 10ms;
  SqlConnection reader(options);
  SqlConnection holder(fileOptions(file));
  pumpWait(holder.run([](SqlSession& session) { insertName(session, "stored"); }));
  pumpWait(reader.run([](SqlSession&) {}));  // opened before the lock is taken
  std::promise<void> locked;
  std::promise<void> release;
  // The holder job keeps the exclusive lock and its worker busy until release is set.
  auto held = holder.run([&](SqlSession& session) {
    session.execute("BEGIN EXCLUSIVE");
    locked.set_value();
    release.get_future().wait();
    session.execute("COMMIT");
  });
  locked.get_future().wait();
  auto count = reader.run([](SqlSession& session) {
    return session.readTransaction(
        [&] { return session.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n"); });
  });
  // Long past the reader's busy time-out, then the lock goes.
  EXPECT_FALSE(pumpUntil([&] { return count.isReady(); }, 300ms));
  release.set_value();
  pumpWait(held);
  // The read sees the one stored row once the lock goes.
  EXPECT_EQ(1, pumpWait(count));
}

TEST(SqlConnectionClosing, CloseRunsEveryIssuedJobThenRefusesNewOnes) {
  TempDirectory temp;
  const auto file = temp.path() / "closing.db";
  auto connection = std::make_unique<SqlConnection>(fileOptions(file));
  std::vector<Task<void>> issued;
  for (int i = 0; i < 100; ++i)
    issued.push_back(connection->run([i](SqlSession& session) { insertName(session, std::to_string(i)); }));
  // close returns only after all 100 issued jobs have finished, as each task is ready right after
  // it.
  connection->close();
  for (auto& task : issued) {
    ASSERT_TRUE(task.isReady());
    EXPECT_NO_THROW(task.wait());
  }
  // A job issued after close never runs; its task is ready at once with a SqlError.
  auto late = connection->run([](SqlSession& session) { insertName(session, "late"); });
  ASSERT_TRUE(late.isReady());
  try {
    late.wait();
    ADD_FAILURE() << "a job after close ran";
  } catch (const SqlError& error) {
    EXPECT_EQ("The database connection is closed", std::string(error.what()));
  }
  connection->close();  // again: nothing to do
  connection.reset();

  SqlConnection reopened(fileOptions(file));
  // A fresh connection on the same file finds all 100 rows, so the jobs that close finished were
  // committed.
  EXPECT_EQ(100, pumpWait(reopened.run([](SqlSession& s) {
              return s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n");
            })));
}

}  // namespace
}  // namespace vandrelle
