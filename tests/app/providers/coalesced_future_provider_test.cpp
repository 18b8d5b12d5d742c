/*
 * Checks that CoalescedFutureProvider computes again once per change of the table it watches,
 * merges invalidations that arrive together with a write, and keeps its previous value while it
 * recomputes and after a failure. A global provider watches the transactions trigger and counts
 * its computations in computedValue. The fixture creates account a, watches the provider in its
 * own container and waits for the first computation to settle, so every test starts from one
 * computation with value 1.
 */
#include "app/providers/coalesced_future_provider.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/providers/ledger_change_providers.h"
#include "platform/state/scoped_connection.h"
#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

// Counts the transaction changes it was computed for, as a computed provider
// over the transactions trigger.
int computedValue = 0;
// The provider is global, so its counter is global too and is reset in the fixture's constructor.
const CoalescedFutureProvider<int> transactionComputation(
    [](Ref& ref) {
      // Watching this trigger is what makes transaction writes recompute the value and account
      // writes not.
      ref.watch(transactionsChangedProvider);
      // Each run increments the counter, so the value equals the number of computations so far.
      return [] { return Task<int>::capture([] { return ++computedValue; }); };
    },
    &afterLedgerNotifications);

class CoalescedFutureProviderTest : public LedgerTest {
 protected:
  CoalescedFutureProviderTest() {
    computedValue = 0;
    // The transactions the tests insert belong to this account.
    await(DatabaseService::insertAccount(account("a")));
    // Holding the connection keeps the provider watched for the whole test.
    watch_ = container_.watch(transactionComputation, [] {});
    waitUntilSettled();
  }

  // The count comes from the provider's element in this container, not from computedValue.
  int computations() { return transactionComputation.elementIn(container_).computationCount(); }

  // Waits until the provider holds a value and no notification or
  // computation is under way any more.
  void waitUntilSettled() {
    // A second round lets a notification or computation set off during the first round's pumping
    // finish as well.
    for (int round = 0; round < 2; ++round) {
      await(afterLedgerNotifications());
      ASSERT_TRUE(pumpUntil([&] { return !container_.read(transactionComputation).isLoading(); }));
      // A false result from either pump fails the test.
      ASSERT_TRUE(pumpPending());
    }
  }

  void insert(const std::string& id) { await(DatabaseService::insertTransaction(transaction(id, "a", 5, false))); }

  ProviderContainer container_;
  ScopedConnection watch_;
};

TEST_F(CoalescedFutureProviderTest, FirstUseComputesOnceWhenItsTriggerArrives) {
  EXPECT_EQ(1, computations());
  EXPECT_EQ(1, container_.read(transactionComputation).value());
}

TEST_F(CoalescedFutureProviderTest, EachWriteOfItsTableComputesAgainOnce) {
  insert("t1");
  waitUntilSettled();
  EXPECT_EQ(2, computations());
  insert("t2");
  waitUntilSettled();
  EXPECT_EQ(3, computations());
  EXPECT_EQ(3, container_.read(transactionComputation).value());
}

// Only the transactions trigger is watched, so a new account leaves the count at 1.
TEST_F(CoalescedFutureProviderTest, WriteOfAnotherTableComputesNothing) {
  await(DatabaseService::insertAccount(account("b")));
  waitUntilSettled();
  EXPECT_EQ(1, computations());
}

// The caller's invalidation right after a write, and the write's own
// notification, are one computation.
TEST_F(CoalescedFutureProviderTest, WriteAndInvalidationTogetherComputeOnce) {
  insert("t1");
  // This invalidation comes after the write has been awaited, and it still merges with the write's
  // notification.
  container_.invalidate(transactionComputation);
  waitUntilSettled();
  EXPECT_EQ(2, computations());

  // The write is started but not awaited, so both invalidations arrive while it is still in
  // flight.
  auto write = DatabaseService::insertTransaction(transaction("t2", "a", 5, false));
  container_.invalidate(transactionComputation);
  container_.invalidate(transactionComputation);
  await(write);
  waitUntilSettled();
  // That makes one more computation in total, despite two invalidations and a write.
  EXPECT_EQ(3, computations());
}

TEST_F(CoalescedFutureProviderTest, KeepsThePreviousValueWhileItComputesAgain) {
  std::vector<AsyncValue<int>> seen;
  // The listener records each value the provider publishes from here on.
  ScopedConnection listen =
      container_.listen(transactionComputation, [&](const AsyncValue<int>& value) { seen.push_back(value); });
  insert("t1");
  waitUntilSettled();
  // Exactly two values arrive: a loading one still holding 1, then the settled 2.
  ASSERT_EQ(2u, seen.size());
  EXPECT_TRUE(seen[0].isLoading());
  EXPECT_EQ(1, seen[0].value());
  EXPECT_FALSE(seen[1].isLoading());
  EXPECT_EQ(2, seen[1].value());
}

TEST_F(CoalescedFutureProviderTest, FailedComputationKeepsTheLastValue) {
  // A static local can be used in the captureless lambdas below. It is reset because its value
  // would otherwise carry over if the test runs again in the same process.
  static int runs = 0;
  runs = 0;
  // This provider is local to the test and is watched in the fixture's container like the global
  // one.
  const CoalescedFutureProvider<int> failing(
      [](Ref& ref) -> CoalescedFutureElement<int>::Computation {
        ref.watch(transactionsChangedProvider);
        return [] {
          // The first run returns 7, and every later run throws before any task is made.
          if (++runs > 1) throw std::runtime_error("store gone");
          return Task<int>::capture([] { return 7; });
        };
      },
      &afterLedgerNotifications);
  ScopedConnection watch = container_.watch(failing, [] {});
  ASSERT_TRUE(pumpUntil([&] { return container_.read(failing).hasValue(); }));
  insert("t1");
  ASSERT_TRUE(pumpUntil([&] { return container_.read(failing).hasError(); }));
  // The error state still holds the last good value and is not loading.
  EXPECT_EQ(7, container_.read(failing).value());
  EXPECT_FALSE(container_.read(failing).isLoading());
}

}  // namespace
}  // namespace vandrelle::testkit
