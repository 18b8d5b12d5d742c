/*
 * Tests the providers computed from the ledger: spending and income by category, the monthly cash
 * flow overall and for one account, and the monthly report. It also tests the month windows that
 * the category totals fall back through. `follow` keeps a provider watched for the whole test and
 * counts each time it goes loading. `settle` pumps the main loop until no followed provider is
 * loading. Each test follows its providers and settles before it reads values or
 * `computationCount`, so every count starts at one computation. A write, a filter change or
 * `invalidateAll` should then add exactly the computations the test expects.
 */
#include "app/providers/providers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/providers/category_totals_windows.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/ledger_change_providers.h"
#include "platform/state/scoped_connection.h"
#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

// A store with expenses in a few months and "now" on 15 April 2024.
class ComputedProvidersTest : public LedgerTest {
 protected:
  // Both accounts go in before any transaction that names them. `expense` defaults to account "a",
  // so "b" starts with no transactions.
  ComputedProvidersTest() {
    await(DatabaseService::insertAccount(account("a")));
    await(DatabaseService::insertAccount(account("b")));
    expense("apr", 30, localDate(2024, 4, 10), "Food");
    expense("mar", 20, localDate(2024, 3, 5), "Rent");
  }

  // Inserts a EUR row with the fourth `transaction` flag false, the form the tests read as
  // spending. Its category is set through `copyWith`. The insert is awaited, so the row is stored
  // before the next step runs.
  void expense(const std::string& id, double amount, LocalDateTime date, const std::string& category,
               const std::string& accountId = "a") {
    await(DatabaseService::insertTransaction(
        transaction(id, accountId, amount, false, "EUR", date).copyWith({.category = category})));
  }

  // Until no notification, computation or stream run is under way.
  void settle() {
    // Two rounds are needed because work that finishes in the first round can raise further ledger
    // notifications or stream runs, and the second round waits those out. On failure `ASSERT_TRUE`
    // returns from `settle` at once.
    for (int round = 0; round < 2; ++round) {
      await(afterLedgerNotifications());
      ASSERT_TRUE(pumpUntil([&] { return !anyLoading(); }));
      ASSERT_TRUE(pumpPending());
    }
  }

  // With nothing followed, this returns false, so `settle` then waits only for notifications and
  // pending main-loop work.
  bool anyLoading() {
    for (const auto& loading : loadingChecks_) {
      if (loading()) return true;
    }
    return false;
  }

  // Watches a provider for the whole test and counts the times it went loading.
  template <class P>
  const int& follow(const P& provider) {
    // Each counter sits behind a `unique_ptr`, so its address stays fixed when the vector grows.
    // Both the listener and the returned reference point at it.
    auto& count = loadingCounts_.emplace_back(std::make_unique<int>(0));
    // The connection is kept in `watches_`, so the provider stays watched and keeps its element
    // until the test ends.
    watches_.emplace_back(container_.listen(provider, [counter = count.get()](const auto& value) {
      if (value.isLoading()) ++*counter;
    }));
    // A family member is a temporary key: keep a copy. Single providers are
    // constants that outlive the test.
    if constexpr (std::is_copy_constructible_v<P>) {
      // The provider is captured by copy, so the check still works after the caller's temporary
      // family key is gone.
      loadingChecks_.push_back([this, provider] { return container_.read(provider).isLoading(); });
    } else {
      loadingChecks_.push_back([this, &provider] { return container_.read(provider).isLoading(); });
    }
    // The reference stays valid for the life of the test. Callers read it later to compare loading
    // counts from before and after a change.
    return *count;
  }

  // Watches the five computed providers, the series for `account`, until
  // each holds its first value.
  void followComputedProviders(const std::string& account) {
    follow(spendingByCategoryProvider);
    follow(incomeByCategoryProvider);
    follow(monthlyCashFlowProvider);
    follow(monthlyCashFlowForAccountProvider(account));
    follow(monthlyReportProvider);
    // Settling here lets each provider finish its first computation, which is why the tests expect
    // a count of 1 right after this call.
    settle();
  }

  template <class P>
  int computations(const P& provider) {
    // Looks up the provider's element in this test's container and returns how many times it has
    // computed there.
    return provider.elementIn(container_).computationCount();
  }

  ProviderContainer container_;
  std::vector<std::unique_ptr<int>> loadingCounts_;
  std::vector<std::function<bool()>> loadingChecks_;
  // Declared last, so destroyed first: the connections drop while the container and the counters
  // their callbacks write to still exist.
  std::vector<ScopedConnection> watches_;
};

// Expected fallback: the current month first, then the month before, then seven whole months, so a
// 20 June 2025 "now" covers December 2024 to June 2025. The cases show that a window holding only
// zero or negative totals is also passed over. The expected text lists larger totals first.
TEST_F(ComputedProvidersTest, CategoryTotalsWindowsFallBackToThePreviousMonthThenSevenMonths) {
  // Lands on April's last second, so it still counts in April: Food is 30 + 1 = 31.
  expense("apr-last-second", 1, localDateTime(2024, 4, 30, 23, 59, 59), "Food");
  expense("oct", 5, localDate(2023, 10, 3), "Books");
  // On the first day of July 2023, this falls inside the July to January window used for a 20
  // January 2024 "now". Together with October that gives Books 5 + 2 = 7.
  expense("jul-first", 2, localDate(2023, 7, 1), "Books");
  // Falls on 30 June 2023, one day before that window, so Garden is left out.
  expense("jun-last", 7, localDateTime(2023, 6, 30, 23, 0), "Garden");
  // August 2024 holds only this -10. For a 20 August "now", that month and an empty July are
  // passed over, and the February to August window adds Rent 20 and Food 31.
  expense("aug-refund", -10, localDate(2024, 8, 3), "Refund");
  expense("sep-nothing", 0, localDate(2024, 9, 3), "Zero");
  struct Case {
    const char* label;
    LocalDateTime now;
    const char* expected;
  };
  const Case cases[] = {
      {"the current month", localDate(2024, 4, 15), R"({"Food":31.0})"},
      {"the month before", localDate(2024, 5, 15), R"({"Food":31.0})"},
      {"seven months", localDate(2024, 6, 15), R"({"Food":31.0,"Rent":20.0})"},
      {"seven empty months", localDate(2025, 6, 20), "{}"},
      {"January looks back to July", localDate(2024, 1, 20), R"({"Books":7.0})"},
      {"negative totals only", localDate(2024, 8, 20), R"({"Food":31.0,"Rent":20.0,"Refund":-10.0})"},
      {"zero then negative totals", localDate(2024, 9, 20), R"({"Food":31.0,"Rent":20.0,"Zero":0.0,"Refund":-10.0})"},
  };
  for (const auto& c : cases) {
    // Runs the real spending query over the windows for each case's "now", starting from the same
    // stored rows each time.
    const auto totals = await(categoryTotalsOverWindows(&DatabaseService::getSpendingByCategory, c.now));
    EXPECT_EQ(c.expected, totals.dump()) << c.label;
  }
}

// For 31 March 2024 at 18:00: the current month, then February, which ends on the 29th because
// 2024 is a leap year. The third window runs seven months from 1 September 2023 and shares the
// first window's end.
TEST_F(ComputedProvidersTest, WindowsAreWholeMonthsToTheirLastSecond) {
  const auto windows = categoryTotalsWindows(localDateTime(2024, 3, 31, 18, 0));
  ASSERT_EQ(3u, windows.size());
  EXPECT_EQ("2024-03-01T00:00:00.000", toIsoString(windows[0].start));
  EXPECT_EQ("2024-03-31T23:59:59.000", toIsoString(windows[0].end));
  EXPECT_EQ("2024-02-01T00:00:00.000", toIsoString(windows[1].start));
  EXPECT_EQ("2024-02-29T23:59:59.000", toIsoString(windows[1].end));
  EXPECT_EQ("2023-09-01T00:00:00.000", toIsoString(windows[2].start));
  EXPECT_EQ("2024-03-31T23:59:59.000", toIsoString(windows[2].end));
}

TEST_F(ComputedProvidersTest, ValuesComeFromTheReports) {
  // A zero-amount expense still lists its category in spending, as "Salary":0.0.
  expense("inc", 0, localDate(2024, 4, 2), "Salary");
  await(DatabaseService::insertTransaction(transaction("pay", "b", 100, true, "EUR", localDate(2024, 4, 3))
                                               .copyWith({.category = "Salary"})));
  // Following account "b" makes the per-account series cover the account that holds the income.
  followComputedProviders("b");
  EXPECT_EQ(R"({"Food":30.0,"Salary":0.0})", container_.read(spendingByCategoryProvider).value().dump());
  EXPECT_EQ(R"({"Salary":100.0})", container_.read(incomeByCategoryProvider).value().dump());
  EXPECT_EQ(await(DatabaseService::getMonthlyCashFlow()), container_.read(monthlyCashFlowProvider).value());
  EXPECT_EQ(await(DatabaseService::getMonthlyCashFlow("b")),
            container_.read(monthlyCashFlowForAccountProvider("b")).value());
  EXPECT_EQ(await(DatabaseService::getMonthlyReport()), container_.read(monthlyReportProvider).value());
}

// The first watch computes each provider once, and one transaction write computes each exactly
// once more.
TEST_F(ComputedProvidersTest, WriteToTransactionsComputesEachAgainExactlyOnce) {
  followComputedProviders("a");
  EXPECT_EQ(1, computations(spendingByCategoryProvider));
  EXPECT_EQ(1, computations(incomeByCategoryProvider));
  EXPECT_EQ(1, computations(monthlyCashFlowProvider));
  EXPECT_EQ(1, computations(monthlyCashFlowForAccountProvider("a")));
  EXPECT_EQ(1, computations(monthlyReportProvider));

  expense("new", 12, localDate(2024, 4, 12), "Food");
  settle();
  EXPECT_EQ(2, computations(spendingByCategoryProvider));
  EXPECT_EQ(2, computations(incomeByCategoryProvider));
  EXPECT_EQ(2, computations(monthlyCashFlowProvider));
  EXPECT_EQ(2, computations(monthlyCashFlowForAccountProvider("a")));
  EXPECT_EQ(2, computations(monthlyReportProvider));
  // The new 12 joins April's 30 for Food, giving 42.
  EXPECT_EQ(R"({"Food":42.0})", container_.read(spendingByCategoryProvider).value().dump());
}

// A filter that differs only in its label leaves the series alone. A new account type recomputes
// it, and so does an account insert.
TEST_F(ComputedProvidersTest, SeriesFollowsItsFilterButNotItsLabel) {
  follow(monthlyCashFlowProvider);
  settle();
  auto& filter = netWorthFilterProvider.notifierIn(container_);
  filter.setState(NetWorthFilter({.label = "Everything"}));
  settle();
  EXPECT_EQ(1, computations(monthlyCashFlowProvider));

  filter.setState(NetWorthFilter({.accountTypes = std::vector<std::string>{"broker"}, .label = "Brokers"}));
  settle();
  EXPECT_EQ(2, computations(monthlyCashFlowProvider));
  // No account matches the "broker" type, so the series comes back empty.
  EXPECT_TRUE(container_.read(monthlyCashFlowProvider).value().empty());

  // Accounts and holdings feed the series too.
  await(DatabaseService::insertAccount(account("c")));
  settle();
  EXPECT_EQ(3, computations(monthlyCashFlowProvider));
}

// A base currency change, an account insert and a budget insert touch neither the spending totals
// nor the report.
TEST_F(ComputedProvidersTest, OtherChangesComputeNothing) {
  follow(spendingByCategoryProvider);
  follow(monthlyReportProvider);
  settle();
  baseCurrencyProvider.notifierIn(container_).set("USD");
  await(DatabaseService::insertAccount(account("c")));
  await(DatabaseService::insertBudget(Budget({.id = "bud", .category = "Food", .monthlyLimit = 50})));
  settle();
  EXPECT_EQ(1, computations(spendingByCategoryProvider));
  EXPECT_EQ(1, computations(monthlyReportProvider));
}

// `invalidateAll` should make each listed stream provider go loading exactly once more and each
// computed provider compute once more. The counts, the exchange rates and the navigation index
// stay as they were.
TEST_F(ComputedProvidersTest, InvalidateAllRecomputesTheDataProvidersAndNothingElse) {
  const TransactionFilters emptyFilter;
  const TransactionFilters searchFilter({.searchQuery = "Entry"});
  const int* recomputed[] = {
      &follow(accountsProvider),
      &follow(firstTransactionsProvider(emptyFilter)),
      &follow(firstTransactionsProvider(searchFilter)),
      &follow(transactionKeysProvider(searchFilter)),
      &follow(recentTransactionsProvider),
      &follow(firstAccountTransactionsProvider("a")),
      &follow(accountTransactionKeysProvider("a")),
      &follow(netWorthProvider),
      &follow(budgetsProvider),
      &follow(recurringTransactionsProvider),
      &follow(savingsGoalsProvider),
      &follow(investmentHoldingsProvider),
  };
  const int& accountCounts = follow(accountCountsProvider);
  const int& categoryCounts = follow(categoryCountsProvider);
  const int& rates = follow(exchangeRatesProvider("EUR"));
  followComputedProviders("a");
  // The index is set before invalidating, so the test can check that UI state survives
  // `invalidateAll`.
  currentIndexProvider.notifierIn(container_).setState(2);
  std::vector<int> before;
  // Snapshot of the loading counts taken before invalidation.
  for (const int* count : recomputed) before.push_back(*count);
  const int accountCountsBefore = accountCounts, categoryCountsBefore = categoryCounts, ratesBefore = rates;

  invalidateAll(container_);
  settle();
  for (std::size_t i = 0; i < std::size(recomputed); ++i) {
    EXPECT_EQ(before[i] + 1, *recomputed[i]) << "stream provider " << i << " did not subscribe anew once";
  }
  EXPECT_EQ(2, computations(spendingByCategoryProvider));
  EXPECT_EQ(2, computations(incomeByCategoryProvider));
  EXPECT_EQ(2, computations(monthlyCashFlowProvider));
  EXPECT_EQ(2, computations(monthlyCashFlowForAccountProvider("a")));
  EXPECT_EQ(2, computations(monthlyReportProvider));
  EXPECT_EQ(accountCountsBefore, accountCounts);
  EXPECT_EQ(categoryCountsBefore, categoryCounts);
  EXPECT_EQ(ratesBefore, rates);
  EXPECT_EQ(2, container_.read(currentIndexProvider));
}

// A sheet saves, then invalidates: one computation for both.
TEST_F(ComputedProvidersTest, WriteFollowedByInvalidateAllComputesEachOnce) {
  follow(spendingByCategoryProvider);
  follow(incomeByCategoryProvider);
  follow(monthlyCashFlowProvider);
  follow(monthlyReportProvider);
  settle();
  // The write and the invalidation both come before `settle`, so the two together must add one
  // computation, not two.
  expense("new", 12, localDate(2024, 4, 12), "Food");
  invalidateAll(container_);
  settle();
  EXPECT_EQ(2, computations(spendingByCategoryProvider));
  EXPECT_EQ(2, computations(incomeByCategoryProvider));
  EXPECT_EQ(2, computations(monthlyCashFlowProvider));
  EXPECT_EQ(2, computations(monthlyReportProvider));
}

}  // namespace
}  // namespace vandrelle::testkit
