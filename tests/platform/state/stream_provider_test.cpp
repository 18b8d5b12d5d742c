/*
 * Checks how a stream provider held in a ProviderContainer follows a watched query over the items
 * table. countAtLeast builds a Stream from connection_.watch and counts each query run in
 * queryRuns_, and insert commits a row and waits for it. Each test then pumps the main loop until
 * the container reports the expected AsyncValue. The cases are loading then a value, a new value
 * after a write, pausing while unwatched, a one-shot read, a FutureProvider that depends on the
 * stream, and a failing query that surfaces as the error state.
 */
#include "platform/state/stream_provider.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/sql/sql_connection.h"
#include "platform/state/future_provider.h"
#include "platform/state/scoped_connection.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::pumpFor;
using testkit::pumpUntil;

// A real database file with one table, and a counted query over it.
class StreamProviderTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so folder_ already exists when connection_ is built
  // and may call the path callback. The second callback creates the items table the queries and
  // inserts use.
  StreamProviderTest()
      : connection_(SqlConnection::Options{
            [this] { return folder_.path() / "state.db"; },
            [](SqlSession& session) { session.execute("CREATE TABLE items (value INTEGER NOT NULL)"); }}) {}

  Stream<int> countAtLeast(int minimum) {
    // Listing "items" ties reruns to writes on that table. minimum is captured by value, so each
    // stream keeps its own threshold.
    return connection_.watch<int>({"items"}, [this, minimum](SqlSession& session) {
      // Bumped on every run, so a test can tell whether the stream reran after a write.
      ++queryRuns_;
      // The count is aliased n so that integer("n") can read it from the single row.
      return static_cast<int>(session.queryOne("SELECT COUNT(*) AS n FROM items WHERE value >= ?", {sqlValue(minimum)})
                                  ->integer("n"));
    });
  }

  void insert(int value) {
    // Waiting on the returned work means the row is committed before the test starts pumping for
    // the new value.
    connection_.run([value](SqlSession& session) {
      session.execute("INSERT INTO items (value) VALUES (?)", {sqlValue(value)});
    }).wait();
  }

  static bool holds(const AsyncValue<int>& v, int expected) {
    // A value counts only when it is present and not loading, so a stale value shown during a
    // reload does not satisfy a wait.
    return v.hasValue() && !v.isLoading() && v.value() == expected;
  }

  testkit::TempDirectory folder_;
  SqlConnection connection_;
  std::atomic<int> queryRuns_{0};
};

TEST_F(StreamProviderTest, MirrorsTheQueryAndEmitsAgainAfterACommittedWrite) {
  const StreamProvider<int> provider([this](Ref&) { return countAtLeast(0); });
  ProviderContainer container;
  std::vector<int> seen;
  // Records every emitted value, so the test can prove there was exactly one emission per count.
  ScopedConnection listen = container.listen(provider, [&](const AsyncValue<int>& v) {
    if (v.hasValue()) seen.push_back(v.value());
  });
  // Nothing has been pumped yet, so the first query result cannot have arrived.
  EXPECT_TRUE(container.read(provider).isLoading());
  ASSERT_TRUE(pumpUntil([&] { return holds(container.read(provider), 0); }));

  insert(3);
  ASSERT_TRUE(pumpUntil([&] { return holds(container.read(provider), 1); }));
  // Only the initial count and the count after the write, in order. A second 0 from an extra
  // emission would fail here.
  EXPECT_EQ((std::vector<int>{0, 1}), seen);
}

TEST_F(StreamProviderTest, UnwatchedMemberStopsRerunningAndResumesWhenWatched) {
  const StreamProviderFamily<int, int> family([this](Ref&, const int& minimum) { return countAtLeast(minimum); });
  ProviderContainer container;
  // The member for minimum 5, whose query counts values of 5 and above.
  auto member = family(5);
  {
    // The watch lives only inside this block, so leaving the block drops the member's only
    // watcher.
    ScopedConnection watch = container.watch(member, [] {});
    ASSERT_TRUE(pumpUntil([&] { return holds(container.read(member), 0); }));
  }
  EXPECT_FALSE(member.elementIn(container).listening());
  const int runsWhenLeft = queryRuns_;

  // 9 is at least 5, so the count would become 1 if the query ran again.
  insert(9);
  // Gives a rerun 50 ms to happen. An unchanged run count shows the member stopped listening.
  pumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(runsWhenLeft, queryRuns_);
  EXPECT_EQ(0, container.read(member).value());  // the last value stays

  // Watching again restarts the query, which picks up the row inserted while nobody watched.
  ScopedConnection again = container.watch(member, [] {});
  ASSERT_TRUE(pumpUntil([&] { return holds(container.read(member), 1); }));
  EXPECT_TRUE(member.elementIn(container).listening());
}

TEST_F(StreamProviderTest, ReadWhileUnwatchedListensForOneValue) {
  const StreamProvider<int> provider([this](Ref&) { return countAtLeast(0); });
  ProviderContainer container;
  EXPECT_TRUE(container.read(provider).isLoading());
  ASSERT_TRUE(pumpUntil([&] { return holds(container.read(provider), 0); }));
  // A read with no watcher starts the stream for its first value, then stops listening once that
  // value arrives.
  EXPECT_FALSE(provider.elementIn(container).listening());
}

TEST_F(StreamProviderTest, FutureWatchingTheStreamRecomputesAfterAWrite) {
  const StreamProvider<int> count([this](Ref&) { return countAtLeast(0); });
  int computations = 0;
  const FutureProvider<int> report([&](Ref& ref) {
    ++computations;
    const auto& rows = ref.watch(count);
    // While the count is still loading, n is -1 and the report yields -10. Waiting for 0 therefore
    // waits for the real count.
    const int n = rows.hasValue() ? rows.value() : -1;
    return Task<int>::capture([n] { return n * 10; });
  });
  ProviderContainer container;
  ScopedConnection watch = container.watch(report, [] {});
  ASSERT_TRUE(pumpUntil([&] { return holds(container.read(report), 0); }));
  insert(1);
  ASSERT_TRUE(pumpUntil([&] { return holds(container.read(report), 10); }));
  // The stream kept running while the report rebuilt its dependency.
  EXPECT_TRUE(count.elementIn(container).listening());
  // The report computes once for count 0 and again after the write. Any extra rebuild while the
  // count was loading adds to this.
  EXPECT_GE(computations, 2);
}

TEST_F(StreamProviderTest, StreamErrorBecomesTheErrorState) {
  const StreamProvider<int> provider([this](Ref&) {
    return connection_.watch<int>({"items"}, [](SqlSession& session) {
      // missing_table is never created, so the query fails. The provider must then report an error
      // with no value.
      return static_cast<int>(session.queryOne("SELECT COUNT(*) AS n FROM missing_table")->integer("n"));
    });
  });
  ProviderContainer container;
  ScopedConnection watch = container.watch(provider, [] {});
  ASSERT_TRUE(pumpUntil([&] { return container.read(provider).hasError(); }));
  EXPECT_FALSE(container.read(provider).hasValue());
}

}  // namespace
}  // namespace vandrelle
