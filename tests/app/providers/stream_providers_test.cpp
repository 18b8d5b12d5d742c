/*
 * Tests the stream providers that mirror the ledger, and the families of filtered transaction
 * lists. The store holds accounts "a" and "b" and six transactions t1 to t6 on 1 to 6 April 2024,
 * each worth ten times its day. `settledValue` watches a provider only until it holds a value that
 * is not loading. After that the provider is unwatched again, and the release tests rely on this.
 * These tests cover key sharing between equal filters and releasing rows after an idle time.
 */
#include "app/providers/providers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/state/scoped_connection.h"
#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

using Names = std::vector<std::string>;

class StreamProvidersTest : public LedgerTest {
 protected:
  StreamProvidersTest() {
    await(DatabaseService::insertAccount(account("a", "EUR", 0, "Alpha")));
    await(DatabaseService::insertAccount(account("b", "EUR", 0, "Beta")));
    for (int day = 1; day <= 6; ++day) {
      // Odd days go to "a" (t1, t3, t5) and even days go to "b" (t2, t4, t6).
      const std::string accountId = day % 2 ? "a" : "b";
      await(DatabaseService::insertTransaction(
          transaction("t" + std::to_string(day), accountId, 10.0 * day, true, "EUR", localDate(2024, 4, day))));
    }
  }

  // Watches `provider` until it holds a value that is not reloading.
  template <class P>
  const auto& settledValue(ProviderContainer& container, const P& provider) {
    // This watch is local, so it drops when the function returns.
    ScopedConnection watch = container.watch(provider, [] {});
    EXPECT_TRUE(pumpUntil([&] {
      const auto& value = container.read(provider);
      return value.hasValue() && !value.isLoading();
    }));
    // Returns a reference into the container's state, which holds until the provider's value
    // changes.
    return container.read(provider).value();
  }
};

TEST_F(StreamProvidersTest, MirrorTheLedgerStreams) {
  ProviderContainer container;
  EXPECT_EQ(2u, settledValue(container, accountsProvider).size());
  // The recent list keeps the five newest rows, newest first, so t1 is left out.
  EXPECT_EQ((Names{"t6", "t5", "t4", "t3", "t2"}), idsOf(settledValue(container, recentTransactionsProvider)));
  EXPECT_EQ((Names{"t5", "t3", "t1"}), idsOf(settledValue(container, firstAccountTransactionsProvider("a"))));
  EXPECT_EQ(3u, settledValue(container, accountTransactionKeysProvider("a")).keys.size());
  // 10 + 20 + 30 + 40 + 50 + 60 = 210.
  EXPECT_EQ(210.0, settledValue(container, netWorthProvider));
  EXPECT_EQ((std::map<std::string, int>{{"a", 3}, {"b", 3}}), settledValue(container, accountCountsProvider));
  // No transaction names a category, so all six count under "Others".
  EXPECT_EQ((std::map<std::string, int>{{"Others", 6}}), settledValue(container, categoryCountsProvider));
  EXPECT_TRUE(settledValue(container, investmentHoldingsProvider).empty());
  EXPECT_TRUE(settledValue(container, recurringTransactionsProvider).empty());

  await(DatabaseService::insertBudget(Budget({.id = "bud", .category = "Groceries", .monthlyLimit = 200})));
  await(DatabaseService::insertSavingsGoal(SavingsGoal({.id = "goal", .name = "Bike", .targetAmount = 900})));
  ASSERT_EQ(1u, settledValue(container, budgetsProvider).size());
  EXPECT_EQ("bud", settledValue(container, budgetsProvider).front().id());
  ASSERT_EQ(1u, settledValue(container, savingsGoalsProvider).size());
  EXPECT_EQ("goal", settledValue(container, savingsGoalsProvider).front().id());
}

TEST_F(StreamProvidersTest, FilteredListFollowsItsTable) {
  ProviderContainer container;
  // In account "b", t2 at 20 is below the 30 minimum, which leaves t4 and t6.
  const TransactionFilters filters({.accountId = "b", .minAmount = 30.0});
  const auto member = firstTransactionsProvider(filters);
  const auto keys = transactionKeysProvider(filters);
  EXPECT_EQ((Names{"t6", "t4"}), idsOf(settledValue(container, member)));
  EXPECT_EQ(2u, settledValue(container, keys).keys.size());
  // These watches keep both streams running after `settledValue` has dropped its own watch, so the
  // insert below reaches them.
  ScopedConnection watch = container.watch(member, [] {});
  ScopedConnection watchKeys = container.watch(keys, [] {});
  await(DatabaseService::insertTransaction(transaction("t7", "b", 70.0, true, "EUR", localDate(2024, 4, 7))));
  ASSERT_TRUE(pumpUntil([&] {
    const auto* rows = container.read(member).valueOrNull();
    const auto* listed = container.read(keys).valueOrNull();
    return rows && rows->size() == 3 && listed && listed->keys.size() == 3;
  }));
  EXPECT_EQ((Names{"t7", "t6", "t4"}), idsOf(container.read(member).value()));
}

// Equal filters share one member. A different category order, an added search, or empty rather
// than absent categories each make a new member, which gives five members.
TEST_F(StreamProvidersTest, EqualFiltersShareOneMember) {
  ProviderContainer container;
  const auto april = localDate(2024, 4, 1);
  container.read(firstTransactionsProvider(TransactionFilters({.categories = Names{"A", "B"}, .from = april})));
  container.read(firstTransactionsProvider(TransactionFilters({.categories = Names{"A", "B"}, .from = april})));
  EXPECT_EQ(1u, firstTransactionsProvider.memberCount(container));
  container.read(firstTransactionsProvider(TransactionFilters({.categories = Names{"B", "A"}, .from = april})));
  EXPECT_EQ(2u, firstTransactionsProvider.memberCount(container));
  container.read(firstTransactionsProvider(
      TransactionFilters({.categories = Names{"A", "B"}, .from = april, .searchQuery = "x"})));
  EXPECT_EQ(3u, firstTransactionsProvider.memberCount(container));
  container.read(firstTransactionsProvider(TransactionFilters({.categories = Names{}, .from = april})));
  container.read(firstTransactionsProvider(TransactionFilters({.from = april})));
  EXPECT_EQ(5u, firstTransactionsProvider.memberCount(container));
}

TEST_F(StreamProvidersTest, FilteredListsLetTheirRowsGoAfterThirtyUnwatchedSeconds) {
  EXPECT_EQ(std::chrono::seconds(30), kUnwatchedListRelease);
}

// The same element as the filtered lists, with a short idle time.
const ReleasingStreamProviderFamily<std::vector<Transaction>, std::string> quicklyReleasedLists(
    std::chrono::milliseconds(50),
    [](Ref&, const std::string& accountId) { return DatabaseService::watchTransactions({.accountId = accountId}); });

// `settledValue` leaves the member unwatched. After the 50 ms idle time the rows go and reading
// shows loading, and a new watch runs the stream again.
TEST_F(StreamProvidersTest, UnwatchedListLetsItsRowsGoAndRunsAfreshWhenWatchedAgain) {
  ProviderContainer container;
  const auto member = quicklyReleasedLists("a");
  EXPECT_EQ(3u, settledValue(container, member).size());
  ASSERT_TRUE(pumpUntil([&] { return !container.read(member).hasValue(); }));
  EXPECT_TRUE(container.read(member).isLoading());

  EXPECT_EQ(3u, settledValue(container, member).size());
}

// invalidateAll reaches every member, watched or not; one nobody watches
// lets the rows of that run go again after the idle time.
TEST_F(StreamProvidersTest, ListInvalidatedWhileUnwatchedLetsItsRowsGoAgain) {
  ProviderContainer container;
  const auto member = quicklyReleasedLists("a");
  EXPECT_EQ(3u, settledValue(container, member).size());
  ASSERT_TRUE(pumpUntil([&] { return !container.read(member).hasValue(); }));
  // Invalidating the whole family brings the value back even though nothing watches the member,
  // and the idle time then releases it again.
  container.invalidate(quicklyReleasedLists);
  ASSERT_TRUE(pumpUntil([&] { return container.read(member).hasValue(); }));
  ASSERT_TRUE(pumpUntil([&] { return !container.read(member).hasValue(); }));
}

TEST_F(StreamProvidersTest, ListWatchedAgainWithinTheIdleTimeKeepsItsRows) {
  ProviderContainer container;
  const auto member = quicklyReleasedLists("a");
  EXPECT_EQ(3u, settledValue(container, member).size());
  // Kept watched for three times the idle time, the member keeps its rows.
  ScopedConnection watchedAgain = container.watch(member, [] {});
  pumpFor(std::chrono::milliseconds(150));
  EXPECT_TRUE(container.read(member).hasValue());
}

// `accountsProvider` is not a releasing list, so it keeps its value unwatched.
TEST_F(StreamProvidersTest, OtherProvidersKeepTheirValueUnwatched) {
  ProviderContainer container;
  EXPECT_EQ(2u, settledValue(container, accountsProvider).size());
  pumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(container.read(accountsProvider).hasValue());
}

}  // namespace
}  // namespace vandrelle::testkit
