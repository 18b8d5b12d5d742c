/*
 * Tests the provider container. NotifierProvider state is created lazily, kept without watchers,
 * and notified only on changes it can detect. FutureProvider recomputes on invalidation or when a
 * watched provider changes, keeps its previous value while loading or after an error, and drops
 * stale results. FutureProviderFamily shares one member per equal key. Each test makes its own
 * ProviderContainer, so state held there starts fresh while provider objects such as
 * counterProvider are shared across tests. Asynchronous results arrive through the main loop, so
 * tests pump it with `pumpUntil` before checking them.
 */
#include "platform/state/provider_container.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/async/task.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/scoped_connection.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

class CounterNotifier : public Notifier<int> {
 public:
  // Goes through `setState`, so the equal-value check and notification apply.
  void increment() { setState(state() + 1); }

 protected:
  int build(Ref&) override {
    // Counts builds, so a test can tell whether the container built the notifier again.
    ++builds;
    return 0;
  }

 public:
  int builds = 0;
};

const NotifierProvider<CounterNotifier> counterProvider;

TEST(NotifierProvider, EqualValueDoesNotNotify) {
  ProviderContainer container;
  int notified = 0;
  ScopedConnection watch = container.watch(counterProvider, [&] { ++notified; });
  auto& counter = counterProvider.notifierIn(container);

  // 0 equals the built state, so no watcher is called.
  counter.setState(0);
  EXPECT_EQ(0, notified);
  counter.increment();
  EXPECT_EQ(1, notified);
  EXPECT_EQ(1, container.read(counterProvider));
  counter.setState(1);
  EXPECT_EQ(1, notified);
}

TEST(NotifierProvider, CreatedOnFirstUseAndKept) {
  ProviderContainer container;
  // The first read builds the notifier, which returns 0.
  EXPECT_EQ(0, container.read(counterProvider));
  auto& counter = counterProvider.notifierIn(container);
  counter.increment();
  {
    ScopedConnection watch = container.watch(counterProvider, [] {});
  }
  // No watcher left: the value stays, the notifier is not built again.
  EXPECT_EQ(1, container.read(counterProvider));
  // One build shows that dropping the last watcher did not discard the notifier.
  EXPECT_EQ(1, counter.builds);
}

TEST(NotifierProvider, DisconnectedWatcherHearsNothing) {
  ProviderContainer container;
  int notified = 0;
  ScopedConnection watch = container.watch(counterProvider, [&] { ++notified; });
  watch.disconnect();
  counterProvider.notifierIn(container).increment();
  EXPECT_EQ(0, notified);
}

TEST(NotifierProvider, ListenGetsTheNewValue) {
  ProviderContainer container;
  std::vector<int> seen;
  // `listen` passes each new value, while `watch` only signals a change.
  ScopedConnection listen = container.listen(counterProvider, [&](const int& value) { seen.push_back(value); });
  auto& counter = counterProvider.notifierIn(container);
  counter.increment();
  counter.increment();
  EXPECT_EQ((std::vector<int>{1, 2}), seen);
}

// A computation whose result the test releases by hand.
struct ManualComputation {
  // Each run's promise is kept by index, so a test can resolve runs in any order; `runs` counts
  // the computations started.
  std::vector<Task<int>::Promise> pending;
  int runs = 0;
  Task<int> start() {
    ++runs;
    pending.emplace_back();
    return pending.back().task();
  }
};

TEST(FutureProvider, InvalidationRecomputesAndKeepsThePreviousValueMeanwhile) {
  ManualComputation computation;
  const FutureProvider<int> provider([&](Ref&) { return computation.start(); });
  ProviderContainer container;
  std::vector<AsyncValue<int>> seen;
  ScopedConnection listen = container.listen(provider, [&](const AsyncValue<int>& v) { seen.push_back(v); });
  // Listening starts the first computation, which is still unresolved.
  EXPECT_TRUE(container.read(provider).isLoading());

  computation.pending.at(0).setValue(7);
  // The value arrives through the main loop, hence the pump.
  ASSERT_TRUE(pumpUntil([&] { return container.read(provider).hasValue(); }));
  EXPECT_FALSE(container.read(provider).isLoading());

  // Because the provider is listened to, invalidation starts a second run at once. Meanwhile the
  // read shows loading with the old value 7.
  container.invalidate(provider);
  EXPECT_EQ(2, computation.runs);
  const auto& reloading = container.read(provider);
  EXPECT_TRUE(reloading.isLoading());
  EXPECT_EQ(7, reloading.value());

  computation.pending.at(1).setValue(8);
  ASSERT_TRUE(pumpUntil([&] { return !container.read(provider).isLoading(); }));
  EXPECT_EQ(8, container.read(provider).value());
  // The three notifications are value 7, reloading with 7, and value 8.
  ASSERT_EQ(3u, seen.size());  // value 7, reloading with 7, value 8
}

TEST(FutureProvider, StaleResultIsDropped) {
  ManualComputation computation;
  const FutureProvider<int> provider([&](Ref&) { return computation.start(); });
  ProviderContainer container;
  // The read starts run 0 and the invalidation starts run 1. Run 1 resolves first and run 0 late;
  // the late result must be dropped. `pumpFor` gives it time to arrive, so the final value must
  // still be 2.
  container.read(provider);
  container.invalidate(provider);
  computation.pending.at(1).setValue(2);
  computation.pending.at(0).setValue(1);
  ASSERT_TRUE(pumpUntil([&] { return !container.read(provider).isLoading(); }));
  testkit::pumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(2, container.read(provider).value());
}

TEST(FutureProvider, ErrorKeepsThePreviousValue) {
  int runs = 0;
  const FutureProvider<int> provider([&](Ref&) -> Task<int> {
    // The second call throws from the factory itself instead of returning a failed task.
    if (++runs > 1) throw std::runtime_error("offline");
    return Task<int>::capture([] { return 5; });
  });
  ProviderContainer container;
  container.read(provider);
  ASSERT_TRUE(pumpUntil([&] { return container.read(provider).hasValue(); }));
  container.invalidate(provider);
  ASSERT_TRUE(pumpUntil([&] { return container.read(provider).hasError(); }));
  const auto& failed = container.read(provider);
  // The error state is not loading and still holds 5.
  EXPECT_FALSE(failed.isLoading());
  EXPECT_EQ(5, failed.value());
}

TEST(FutureProvider, RecomputesWhenAWatchedProviderChanges) {
  const FutureProvider<int> doubled([](Ref& ref) {
    // `ref.watch` makes doubled recompute whenever the counter changes. Two increments must settle
    // at 2 × 2 = 4, with any intermediate result allowed in between.
    const int count = ref.watch(counterProvider);
    return Task<int>::capture([count] { return count * 2; });
  });
  ProviderContainer container;
  ScopedConnection watch = container.watch(doubled, [] {});
  counterProvider.notifierIn(container).increment();
  counterProvider.notifierIn(container).increment();
  ASSERT_TRUE(pumpUntil([&] {
    const auto& v = container.read(doubled);
    return !v.isLoading() && v.value() == 4;
  }));
}

TEST(FutureProvider, InvalidatingAnUnusedProviderLeavesItUnused) {
  int runs = 0;
  const FutureProvider<int> provider([&](Ref&) {
    ++runs;
    return Task<int>::capture([] { return 1; });
  });
  ProviderContainer container;
  container.invalidate(provider);
  // The provider was never read, so invalidating it runs nothing.
  EXPECT_EQ(0, runs);
}

// A key compared by value, as screens build filter records afresh.
struct FilterKey {
  std::string account;
  int minimum = 0;
  bool operator==(const FilterKey&) const = default;
};

}  // namespace
}  // namespace vandrelle

template <>
struct std::hash<vandrelle::FilterKey> {
  std::size_t operator()(const vandrelle::FilterKey& key) const {
    // Equal keys give equal hashes, which with `operator==` is all the family needs to find a
    // member; collisions only cost comparisons.
    return std::hash<std::string>()(key.account) ^ std::hash<int>()(key.minimum);
  }
};

namespace vandrelle {
namespace {

TEST(FutureProviderFamily, EqualKeysShareOneMember) {
  std::vector<FilterKey> computed;
  const FutureProviderFamily<std::string, FilterKey> family([&](Ref&, const FilterKey& key) {
    computed.push_back(key);
    return Task<std::string>::capture([key] { return key.account; });
  });
  ProviderContainer container;
  // The two {"a",1} reads share one member, so there are three members and three computations.
  container.read(family(FilterKey{"a", 1}));
  container.read(family(FilterKey{"a", 1}));
  container.read(family(FilterKey{"a", 2}));
  container.read(family(FilterKey{"b", 1}));
  EXPECT_EQ(3u, family.memberCount(container));
  EXPECT_EQ(3u, computed.size());

  // Invalidating one member recomputes only that member (3 → 4); invalidating the family
  // recomputes all three (4 → 7).
  family(FilterKey{"a", 1}).invalidateIn(container);
  EXPECT_EQ(4u, computed.size());
  container.invalidate(family);
  EXPECT_EQ(7u, computed.size());
}

// A record type without equality, as the domain records are.
struct Entry {
  int id;
};

class EntriesNotifier : public Notifier<std::vector<Entry>> {
 protected:
  std::vector<Entry> build(Ref&) override { return {}; }
};

// Without `operator==` no state can be shown equal, so both calls notify, even {} on a built {}.
TEST(NotifierProvider, ListOfRecordsWithoutEqualityAlwaysNotifies) {
  const NotifierProvider<EntriesNotifier> entriesProvider;
  ProviderContainer container;
  int notified = 0;
  ScopedConnection watch = container.watch(entriesProvider, [&] { ++notified; });
  entriesProvider.notifierIn(container).setState({});
  entriesProvider.notifierIn(container).setState({Entry{1}});
  EXPECT_EQ(2, notified);
}

TEST(NotifierProvider, ListOfComparableValuesNotifiesOnlyWhenItDiffers) {
  class NumbersNotifier : public Notifier<std::vector<int>> {
   protected:
    std::vector<int> build(Ref&) override { return {1}; }
  };
  const NotifierProvider<NumbersNotifier> numbersProvider;
  ProviderContainer container;
  int notified = 0;
  ScopedConnection watch = container.watch(numbersProvider, [&] { ++notified; });
  // `std::vector<int>` compares, so {1} equals the built {1} and nothing is notified; {1, 2}
  // differs and notifies once.
  numbersProvider.notifierIn(container).setState({1});
  EXPECT_EQ(0, notified);
  numbersProvider.notifierIn(container).setState({1, 2});
  EXPECT_EQ(1, notified);
}

}  // namespace
}  // namespace vandrelle
