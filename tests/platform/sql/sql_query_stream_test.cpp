/*
 * Checks the streams SqlConnection::watch returns. A stream runs its query on the worker when
 * first listened to, and again after committed jobs that change a watched table. It coalesces runs
 * while one is queued or its last result is undelivered, hands results to listeners on the main
 * loop, stops when nobody listens, gives way to jobs issued during a run, and passes query errors
 * on. WatchedTables pairs a stream on t with a sentinel stream on u whose delivery marks that a
 * job's emissions have arrived. EventLog orders events from both threads, CountedList counts live
 * result copies, and LongReadStream makes reads that last seconds unless stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sql/sql_connection.h"
#include "tests/platform/sql/sql_test_connection.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::pumpFor;
using testkit::pumpUntil;
using testkit::pumpWait;
using testkit::SqlTestConnection;

// t starts with two rows and u with none, so the first values are 2 and 0.
constexpr const char* kQueryStreamSchema =
    "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE u(id INTEGER PRIMARY KEY);"
    "INSERT INTO t(name) VALUES ('a'), ('b');";

std::int64_t countRows(SqlSession& session, const char* table) {
  // The table name is pasted into the SQL, as identifiers cannot be bound; callers pass fixed
  // names only.
  return session.queryOne(std::string("SELECT COUNT(*) AS n FROM ") + table)->integer("n");
}

void insertIntoT(SqlSession& session) { session.execute("INSERT INTO t(name) VALUES ('x')"); }

// Waits, off the main loop, until `condition` holds (a generous safety net).
void spinUntil(const std::function<bool()>& condition) {
  // Returns after 20 s even if the condition never held; callers check afterwards.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!condition() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
}

// Events from the worker and the main loop, in the order they happened.
class EventLog {
 public:
  void add(std::string event) {
    // Both the worker and the main thread add events, hence the lock.
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::vector<std::string> events() {
    // Returns a copy, so callers compare without holding the lock.
    std::lock_guard lock(mutex_);
    return events_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

// A result list that counts how many of its kind are alive, copies included
// (a moved-from list no longer counts).
struct CountedList {
  // Shared by every CountedList in the file, whichever stream made it.
  static inline std::atomic<int> alive{0};
  std::int64_t rows = 0;
  // False only for a moved-from list, whose destructor then leaves alive alone.
  bool counted = true;

  explicit CountedList(std::int64_t n) : rows(n) { ++alive; }
  CountedList(const CountedList& other) : rows(other.rows) { ++alive; }
  // The new list takes over the other's count instead of adding one, so moving a single counted
  // list leaves alive at 1.
  CountedList(CountedList&& other) noexcept : rows(other.rows), counted(std::exchange(other.counted, false)) {}
  CountedList& operator=(const CountedList& other) {
    rows = other.rows;
    // A moved-from list given a copy counts again; one that already counted keeps its single
    // count, so alive does not change.
    if (!counted) ++alive;
    counted = true;
    return *this;
  }
  CountedList& operator=(CountedList&&) = delete;
  ~CountedList() {
    if (counted) --alive;
  }
};

// Watches the row count of t, and of u as a sentinel: u's stream runs after
// any run of t's that a job caused, so once u has emitted for a later job,
// every emission of t for the job under test has been delivered.
class WatchedTables {
 public:
  WatchedTables()
      : t_(connection_->watch<std::int64_t>({"t"}, [this](SqlSession& s) {
          ++runs_;
          return countRows(s, "t");
        })),
        u_(connection_->watch<std::int64_t>({"u"}, [](SqlSession& s) { return countRows(s, "u"); })) {}

  void listen() {
    // Each listen delivers a first value, so the wait ends at t=2 and u=0.
    tListening_ = t_.listen([this](const std::int64_t& n) { tValues_.push_back(n); });
    uListening_ = u_.listen([this](const std::int64_t& n) { uValues_.push_back(n); });
    EXPECT_TRUE(pumpUntil([&] { return tValues_.size() == 1 && uValues_.size() == 1; }));
  }

  // Runs `job`, then lets every stream run it caused deliver.
  void runAndSettle(std::function<void(SqlSession&)> job) {
    auto task = connection_->run(std::move(job));
    // Taken before the sentinel job is issued and before the main loop turns, so any later value
    // of u is new.
    const auto sentinelValues = uValues_.size();
    // Issued after job, so the sentinel's run follows any run of t that job caused.
    connection_->run([](SqlSession& s) { s.execute("INSERT INTO u DEFAULT VALUES"); });
    EXPECT_TRUE(pumpUntil([&] { return uValues_.size() > sentinelValues; }));
    // By the time the sentinel has delivered, the job itself has finished.
    EXPECT_TRUE(task.isReady());
  }

  std::atomic<int> runs_{0};  // before the connection, whose end drains the runs
  // Declared before t_ and u_, which are built from it in the constructor, as members initialise
  // in declaration order.
  SqlTestConnection connection_{kQueryStreamSchema};
  Stream<std::int64_t> t_;
  Stream<std::int64_t> u_;
  Subscription tListening_;
  Subscription uListening_;
  std::vector<std::int64_t> tValues_;
  std::vector<std::int64_t> uValues_;
};

struct EmissionCase {
  const char* name;
  std::function<void(SqlSession&)> job;
  // Values expected from the job, besides the one every listener gets on listen.
  std::size_t emissions;
};

// Every job that commits a change to t emits once, however many statements it runs. Rolled-back or
// failed transactions emit nothing even after markChanged, and writes to u or plain reads leave
// t's stream silent.
const EmissionCase kEmissionCases[] = {
    {"an insert outside a transaction", [](SqlSession& s) { insertIntoT(s); }, 1},
    {"three statements of one job", [](SqlSession& s) {
       insertIntoT(s);
       insertIntoT(s);
       s.execute("UPDATE t SET name = 'y'");
     }, 1},
    {"a transaction of three statements", [](SqlSession& s) {
       s.transaction([&] {
         insertIntoT(s);
         insertIntoT(s);
         s.execute("DELETE FROM t WHERE name = 'a'");
       });
     }, 1},
    {"DELETE without WHERE, marked", [](SqlSession& s) {
       s.execute("DELETE FROM t");
       s.markChanged("t");
     }, 1},
    {"DELETE without WHERE, marked inside a transaction", [](SqlSession& s) {
       s.transaction([&] {
         s.execute("DELETE FROM t");
         s.markChanged("t");
       });
     }, 1},
    {"a rolled-back transaction", [](SqlSession& s) {
       try {
         s.transaction([&] {
           insertIntoT(s);
           s.markChanged("t");
           throw std::runtime_error("undo");
         });
       } catch (const std::runtime_error&) {
       }
     }, 0},
    {"a job that fails inside its transaction", [](SqlSession& s) {
       s.transaction([&] {
         insertIntoT(s);
         s.execute("INSERT INTO t(name) VALUES (NULL)");
       });
     }, 0},
    {"a change to another table", [](SqlSession& s) { s.execute("INSERT INTO u DEFAULT VALUES"); }, 0},
    {"a read", [](SqlSession& s) { countRows(s, "t"); }, 0},
};

TEST(SqlQueryStream, EmitsOncePerCommittedJobThatChangesItsTable) {
  for (const auto& c : kEmissionCases) {
    WatchedTables tables;
    tables.listen();
    tables.runAndSettle(c.job);
    // The +1 is the value delivered on listen; the last value must match the real row count.
    ASSERT_EQ(c.emissions + 1, tables.tValues_.size()) << c.name;
    EXPECT_EQ(tables.connection_.count("t"), tables.tValues_.back()) << c.name;
  }
}

TEST(SqlQueryStream, EmitsOnListenOnTheMainLoop) {
  WatchedTables tables;
  bool onMainLoop = false;
  std::vector<std::int64_t> seen;
  auto subscription = tables.t_.listen([&](const std::int64_t& n) {
    onMainLoop = MainLoop::isMainThread();
    seen.push_back(n);
  });
  ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
  // 2 is the schema's two rows, from the run that listen starts without any job.
  EXPECT_EQ(std::vector<std::int64_t>{2}, seen);
  EXPECT_TRUE(onMainLoop);
}

TEST(SqlQueryStream, CoalescesRunsWhileOneIsQueued) {
  WatchedTables tables;
  tables.listen();
  // The first job holds the worker until all fifty are queued, so every
  // commit finds the stream's run already queued behind them.
  std::atomic<bool> allIssued{false};
  tables.connection_->run([&](SqlSession& s) {
    while (!allIssued) std::this_thread::sleep_for(1ms);
    insertIntoT(s);
  });
  // Starts at 1 because the job above is the first of the fifty inserts.
  for (int i = 1; i < 50; ++i) tables.connection_->run([](SqlSession& s) { insertIntoT(s); });
  allIssued = true;
  tables.runAndSettle([](SqlSession&) {});
  // 2 from listen, then 52 = 2 + 50 inserts from a single run covering every commit.
  EXPECT_EQ((std::vector<std::int64_t>{2, 52}), tables.tValues_);
}

TEST(SqlQueryStream, StopsWhenNobodyListensAndResumesWithAFreshRun) {
  WatchedTables tables;
  tables.listen();
  std::vector<std::int64_t> late;
  auto second = tables.t_.listen([&](const std::int64_t& n) { late.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return !late.empty(); }));
  EXPECT_EQ(std::vector<std::int64_t>{2}, late) << "a second listener gets the latest value";
  EXPECT_EQ(1, tables.runs_) << "without running the query again";

  // With both listeners gone the stream stops, so the two inserts below cause no run.
  tables.tListening_.reset();
  second.reset();
  tables.runAndSettle([](SqlSession& s) { insertIntoT(s); });
  tables.runAndSettle([](SqlSession& s) { insertIntoT(s); });
  EXPECT_EQ(1, tables.runs_);

  std::vector<std::int64_t> resumed;
  auto again = tables.t_.listen([&](const std::int64_t& n) { resumed.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return !resumed.empty(); }));
  // 4 = 2 + the two inserts made while nobody listened, read by a fresh run.
  EXPECT_EQ(std::vector<std::int64_t>{4}, resumed);
  EXPECT_EQ(2, tables.runs_);
}

TEST(SqlQueryStream, ListenerJoiningWhileANewerResultIsOnItsWayEndsOnTheNewerResult) {
  WatchedTables tables;
  tables.listen();
  // Without pumping the main loop: let the insert's re-run finish on the
  // worker, so that its result waits in the main loop's queue.
  tables.connection_->run([](SqlSession& s) { insertIntoT(s); }).wait();
  while (tables.runs_ < 2) std::this_thread::sleep_for(1ms);
  // Waited on without turning the main loop, so the value of 3 stays queued for delivery.
  tables.connection_->run([](SqlSession&) {}).wait();

  std::vector<std::int64_t> joined;
  auto subscription = tables.t_.listen([&](const std::int64_t& n) { joined.push_back(n); });
  tables.runAndSettle([](SqlSession&) {});
  // The joiner gets only the newer 3, never the stale 2 as well.
  EXPECT_EQ(std::vector<std::int64_t>{3}, joined);
  EXPECT_EQ((std::vector<std::int64_t>{2, 3}), tables.tValues_);
}

TEST(SqlQueryStream, ListenerDroppedDuringADeliveryIsNotCalledAnyMore) {
  WatchedTables tables;
  std::vector<std::int64_t> dropped;
  Subscription second;
  // first drops second from inside its own delivery; because dropped stays empty, second misses
  // even the value from listen.
  auto first = tables.t_.listen([&](const std::int64_t&) { second.reset(); });
  second = tables.t_.listen([&](const std::int64_t& n) { dropped.push_back(n); });
  // Attaches only u's listener, as tables.listen() would add another listener on t.
  tables.uListening_ = tables.u_.listen([&](const std::int64_t& n) { tables.uValues_.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return tables.uValues_.size() == 1; }));
  tables.runAndSettle([](SqlSession& s) { insertIntoT(s); });
  EXPECT_TRUE(dropped.empty());
}

TEST(SqlQueryStream, IssuedWriteWaitsForAtMostTheStreamRunUnderWay) {
  SqlTestConnection connection(kQueryStreamSchema);
  EventLog log;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> heldRuns{0};
  std::atomic<bool> holding{false};
  auto held = connection->watch<std::int64_t>({"t"}, [&](SqlSession& s) {
    // Run 1 is the one listen starts; run 2 follows the insert below and blocks the worker until
    // release.
    if (++heldRuns == 2) {
      log.add("held run under way");
      holding = true;
      released.wait();
    }
    return countRows(s, "t");
  });
  auto other = connection->watch<std::int64_t>({"t"}, [&](SqlSession& s) {
    const auto n = countRows(s, "t");
    log.add("other stream ran with " + std::to_string(n));
    return n;
  });
  std::vector<std::int64_t> heldValues;
  std::vector<std::int64_t> otherValues;
  auto heldListening = held.listen([&](const std::int64_t& n) { heldValues.push_back(n); });
  auto otherListening = other.listen([&](const std::int64_t& n) { otherValues.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return heldValues.size() == 1 && otherValues.size() == 1; }));
  // Drops the events of the first runs, leaving only what follows the insert.
  log.clear();

  // Both streams now wait to re-run; the first one's run holds the worker.
  connection->run([](SqlSession& s) { insertIntoT(s); });
  // Waits, without turning the main loop, until the held run has the worker.
  spinUntil([&] { return holding.load(); });
  auto write = connection->run([&](SqlSession& s) {
    insertIntoT(s);
    log.add("issued write");
  });
  // Released only after the write is issued, so the write is queued while the held run is under
  // way.
  release.set_value();
  pumpWait(write);
  ASSERT_TRUE(pumpUntil([&] { return otherValues.back() == 4 && heldValues.back() == 4; }));

  // The write ran once the held run ended and before the other stream's queued run, which saw 4 =
  // 2 + insert + write.
  EXPECT_EQ((std::vector<std::string>{"held run under way", "issued write", "other stream ran with 4"}), log.events());
}

// A count of `steps` rows made up as SQLite goes: as long a read as asked for.
std::int64_t longRead(SqlSession& session, int steps) {
  // Counts a recursive sequence from 1 to steps, so the read lasts in proportion to steps and
  // returns steps; steps is a bound parameter.
  return session
      .queryOne("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) SELECT COUNT(*) AS n FROM c",
                {std::int64_t{steps}})
      ->integer("n");
}

TEST(SqlQueryStream, ARunUnderWayGivesWayToAJobIssuedMeanwhileAndRunsAgainAfterIt) {
  SqlTestConnection connection(kQueryStreamSchema);
  EventLog log;
  std::atomic<int> runs{0};
  std::atomic<bool> longRunBegan{false};
  auto stream = connection->watch<std::int64_t>({"t"}, [&](SqlSession& s) {
    // Only the second run, the first after the insert, does the long read.
    if (++runs == 2) {
      log.add("long run began");
      longRunBegan = true;
      longRead(s, 200'000'000);  // many seconds, unless it gives way
      log.add("long run ended");
    }
    const auto n = countRows(s, "t");
    log.add("ran with " + std::to_string(n));
    return n;
  });
  std::vector<std::int64_t> values;
  auto listening = stream.listen([&](const std::int64_t& n) { values.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return values.size() == 1; }));
  log.clear();

  connection->run([](SqlSession& s) { insertIntoT(s); });
  spinUntil([&] { return longRunBegan.load(); });
  // Issued while the long read is under way.
  auto write = connection->run([&](SqlSession& s) {
    insertIntoT(s);
    log.add("issued write");
  });
  pumpWait(write);
  ASSERT_TRUE(pumpUntil([&] { return !values.empty() && values.back() == 4; }));

  // No "long run ended": the long read stopped with an error to let the write run, and the next
  // run, the third, was short and saw 4.
  EXPECT_EQ((std::vector<std::string>{"long run began", "issued write", "ran with 4"}), log.events());
  EXPECT_EQ((std::vector<std::int64_t>{2, 4}), values) << "the run that gave way delivered nothing";
}

// A stream whose every run is a read of many seconds unless it stops, and
// which notes how each run ended.
struct LongReadStream {
  explicit LongReadStream(SqlTestConnection& connection, int steps = 200'000'000)
      : stream(connection->watch<std::int64_t>({"t"}, [this, steps](SqlSession& s) {
          ++began;
          try {
            longRead(s, steps);
          } catch (const SqlError&) {
            ++stopped;
            throw;
          }
          return countRows(s, "t");
        })) {}

  std::atomic<int> began{0};
  std::atomic<int> stopped{0};
  Stream<std::int64_t> stream;
};

TEST(SqlQueryStream, ARunWhoseLastListenerLeftStopsAndDeliversNothing) {
  SqlTestConnection connection(kQueryStreamSchema);
  LongReadStream left(connection);
  std::vector<std::int64_t> values;
  auto listening = left.stream.listen([&](const std::int64_t& n) { values.push_back(n); });
  // Waits until the run started by listen has begun its long read.
  spinUntil([&] { return left.began.load() == 1; });

  listening.reset();
  // Waits for the read to end with the SqlError counted in stopped.
  spinUntil([&] { return left.stopped.load() == 1; });
  EXPECT_EQ(1, left.stopped.load()) << "the read stopped, without any job issued";

  // The connection goes on serving jobs and streams.
  auto count = connection->run([](SqlSession& s) { return countRows(s, "t"); });
  // The connection still runs jobs after the stopped read; the count is the schema's 2 rows.
  EXPECT_EQ(2, pumpWait(count));
  std::vector<std::int64_t> fresh;
  auto other = connection->watch<std::int64_t>({"t"}, [](SqlSession& s) { return countRows(s, "t"); });
  auto listeningOther = other.listen([&](const std::int64_t& n) { fresh.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return !fresh.empty(); }));
  EXPECT_EQ(std::vector<std::int64_t>{2}, fresh);
  EXPECT_TRUE(values.empty()) << "the left run delivered nothing";
  EXPECT_EQ(1, left.began.load()) << "and did not run again";
}

TEST(SqlQueryStream, AQueuedRunLeftBeforeItStartsNeverRunsAndListeningAgainRunsAfresh) {
  SqlTestConnection connection(kQueryStreamSchema);
  LongReadStream holder(connection);
  std::atomic<int> queuedRuns{0};
  auto queued = connection->watch<std::int64_t>({"t"}, [&](SqlSession& s) {
    ++queuedRuns;
    return countRows(s, "t");
  });
  // The holder's first run takes the worker, so queued's first run must wait behind it.
  auto holding = holder.stream.listen([](const std::int64_t&) {});
  spinUntil([&] { return holder.began.load() == 1; });
  std::vector<std::int64_t> values;
  auto listening = queued.listen([&](const std::int64_t& n) { values.push_back(n); });
  listening.reset();  // a search typed over before its list was read
  // Dropping holder's listener stops its long read, freeing the worker for the insert below.
  holding.reset();
  pumpWait(connection->run([](SqlSession& s) { insertIntoT(s); }));
  // queued never ran, neither the run listen asked for nor one after the insert.
  EXPECT_EQ(0, queuedRuns.load());

  auto again = queued.listen([&](const std::int64_t& n) { values.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return !values.empty(); }));
  // 3 = 2 + the insert, read by a fresh run, the only one queued has done.
  EXPECT_EQ(std::vector<std::int64_t>{3}, values);
  EXPECT_EQ(1, queuedRuns.load());
}

TEST(SqlQueryStream, AListenerThatLeavesAndComesBackAtOnceStillGetsTheResult) {
  SqlTestConnection connection(kQueryStreamSchema);
  // 3,000,000 steps: long enough to leave and rejoin while the run is under way, short enough to
  // wait for.
  LongReadStream back(connection, 3'000'000);
  std::vector<std::int64_t> values;
  auto listening = back.stream.listen([&](const std::int64_t& n) { values.push_back(n); });
  spinUntil([&] { return back.began.load() == 1; });
  // A search typed, then typed back, in one turn of the main loop.
  listening.reset();
  listening = back.stream.listen([&](const std::int64_t& n) { values.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return !values.empty(); }));
  // One value, 2, from the run that began before the listener left.
  EXPECT_EQ(std::vector<std::int64_t>{2}, values);
}

TEST(SqlQueryStream, AStreamHeldBackForLongReadsToItsEndWhileJobsKeepComing) {
  SqlTestConnection connection(kQueryStreamSchema);
  auto stream = connection->watch<std::int64_t>({"t"}, [&](SqlSession& s) {
    // Every run, the re-run included, reads 2,000,000 steps, so several jobs can be issued during
    // each.
    longRead(s, 2'000'000);
    return countRows(s, "t");
  });
  std::vector<std::int64_t> values;
  auto listening = stream.listen([&](const std::int64_t& n) { values.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return values.size() == 1; }));

  // A write, then reads one after another, each issued while the last runs.
  std::atomic<bool> delivered{false};
  std::atomic<int> jobs{0};
  connection->run([](SqlSession& s) { insertIntoT(s); });
  // Issues a read job every 2 ms until the value arrives, so a new job is always waiting while the
  // stream wants to re-run.
  std::thread issuer([&] {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!delivered && std::chrono::steady_clock::now() < giveUp) {
      connection->run([](SqlSession& s) { countRows(s, "u"); });
      ++jobs;
      std::this_thread::sleep_for(2ms);
    }
  });
  const bool arrived = pumpUntil([&] { return values.size() == 2; });
  // Stops the issuer whether or not the value arrived, before joining.
  delivered = true;
  issuer.join();

  ASSERT_TRUE(arrived);
  // 3 = 2 + the insert.
  EXPECT_EQ(3, values.back());
  EXPECT_GT(jobs.load(), 20) << "jobs kept coming while the stream was held back";
}

TEST(SqlQueryStream, RunIsNotStartedAgainWhileTheListenerHasNotTakenTheLastResult) {
  WatchedTables tables;
  tables.listen();
  // Without pumping the main loop, so the listener takes no result meanwhile.
  tables.connection_->run([](SqlSession& s) { insertIntoT(s); }).wait();
  // Run 2 has begun; its value of 3 cannot be delivered while the main loop is not turned.
  spinUntil([&] { return tables.runs_ == 2; });
  // Four more inserts while that value waits.
  for (int i = 0; i < 4; ++i) tables.connection_->run([](SqlSession& s) { insertIntoT(s); }).wait();
  tables.connection_->run([](SqlSession&) {}).wait();
  EXPECT_EQ(2, tables.runs_) << "no run while the last result waits for the listener";

  ASSERT_TRUE(pumpUntil([&] { return tables.tValues_.back() == 7; }));
  // 2 from listen, 3 from run 2, then one run after delivery covering the four inserts: 3 + 4 = 7.
  EXPECT_EQ((std::vector<std::int64_t>{2, 3, 7}), tables.tValues_);
  EXPECT_EQ(3, tables.runs_);
}

TEST(SqlQueryStream, KeepsAtMostOneResultBesidesTheListenersOwn) {
  SqlTestConnection connection(kQueryStreamSchema);
  std::atomic<int> runs{0};
  std::atomic<int> mostAliveInARun{0};
  auto stream = connection->watch<CountedList>({"t"}, [&](SqlSession& s) {
    CountedList result(countRows(s, "t"));
    // Sampled while the new list is alive inside the run.
    mostAliveInARun = std::max(mostAliveInARun.load(), CountedList::alive.load());
    ++runs;
    return result;
  });
  std::optional<CountedList> kept;
  // The first value copy-constructs into the optional and later ones copy-assign over it, so the
  // listener holds one counted list.
  auto listening = stream.listen([&](const CountedList& list) { kept = list; });
  ASSERT_TRUE(pumpUntil([&] { return kept && kept->rows == 2; }));

  for (int i = 0; i < 3; ++i) {
    connection->run([](SqlSession& s) { insertIntoT(s); }).wait();
    ASSERT_TRUE(pumpUntil([&] { return kept->rows == 3 + i; }));
    EXPECT_GE(2, CountedList::alive) << "the listener's list and the stream's latest";
  }
  EXPECT_GE(2, mostAliveInARun) << "the listener's list and the one being read";
}

TEST(SqlQueryStream, ASharedListenerHoldsTheStreamsOwnResult) {
  SqlTestConnection connection(kQueryStreamSchema);
  auto stream =
      connection->watch<CountedList>({"t"}, [](SqlSession& s) { return CountedList(countRows(s, "t")); });
  std::shared_ptr<const CountedList> kept;
  // The listener gets a pointer to the stream's own result rather than a copy.
  auto listening = stream.listenShared([&](const std::shared_ptr<const CountedList>& list) { kept = list; });
  ASSERT_TRUE(pumpUntil([&] { return kept && kept->rows == 2; }));
  EXPECT_EQ(1, CountedList::alive) << "the listener's list is the stream's latest";

  for (int i = 0; i < 3; ++i) {
    connection->run([](SqlSession& s) { insertIntoT(s); }).wait();
    ASSERT_TRUE(pumpUntil([&] { return kept->rows == 3 + i; }));
    EXPECT_EQ(1, CountedList::alive) << "after a write the list run again replaces the old one, never beside it";
  }
  std::shared_ptr<const CountedList> late;
  auto second = stream.listenShared([&](const std::shared_ptr<const CountedList>& list) { late = list; });
  ASSERT_TRUE(pumpUntil([&] { return late != nullptr; }));
  EXPECT_EQ(kept, late) << "a listener that joins shares the same result";
}

TEST(SqlQueryStream, StreamOutlivingItsConnectionStaysSilent) {
  auto connection = std::make_unique<SqlTestConnection>(kQueryStreamSchema);
  auto stream = (*connection)->watch<std::int64_t>({"t"}, [](SqlSession& s) { return countRows(s, "t"); });
  std::vector<std::int64_t> values;
  auto listening = stream.listen([&](const std::int64_t& n) { values.push_back(n); });
  ASSERT_TRUE(pumpUntil([&] { return !values.empty(); }));

  // The connection goes first while the stream and its listener remain.
  connection.reset();
  listening.reset();
  // Listening again after the connection is gone must deliver nothing.
  auto again = stream.listen([&](const std::int64_t& n) { values.push_back(n); });
  // Gives 20 ms for any stray delivery to show up.
  pumpFor(20ms);
  EXPECT_EQ(std::vector<std::int64_t>{2}, values);
}

TEST(SqlQueryStream, ResultFinishedAfterTheMainLoopIsGoneIsDropped) {
  WatchedTables tables;
  tables.listen();
  // With no main loop installed, the result of the re-run the insert causes has nowhere to go.
  MainLoop::uninstall();
  tables.connection_->run([](SqlSession& s) { insertIntoT(s); }).wait();
  // Waits until the re-run has begun; the empty job below follows it.
  spinUntil([&] { return tables.runs_ == 2; });
  tables.connection_->run([](SqlSession&) {}).wait();
  MainLoop::install();
  pumpFor(20ms);
  // Only the value from listen arrived; the dropped result of 3 never does, even after the loop is
  // back.
  EXPECT_EQ(std::vector<std::int64_t>{2}, tables.tValues_);
}

TEST(SqlQueryStream, QueryErrorReachesTheListener) {
  SqlTestConnection connection(kQueryStreamSchema);
  auto stream = connection->watch<std::int64_t>({"t"}, [](SqlSession& s) { return countRows(s, "missing"); });
  std::string message;
  // The value callback fails the test if reached; the error callback rethrows the exception_ptr to
  // read its message.
  auto subscription = stream.listen([](const std::int64_t&) { FAIL() << "value delivered"; },
                                    [&](std::exception_ptr error) {
                                      try {
                                        std::rethrow_exception(error);
                                      } catch (const std::exception& e) {
                                        message = e.what();
                                      }
                                    });
  ASSERT_TRUE(pumpUntil([&] { return !message.empty(); }));
  // SQLite's own message passes through unchanged.
  EXPECT_EQ("no such table: missing", message);
}

}  // namespace
}  // namespace vandrelle
