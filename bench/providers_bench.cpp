// The computed providers after one write, on a store of 100,000 transactions
// over the ten years up to today in twenty accounts (all in euros, the base
// currency). With
// the category totals, both income and spending, the net-worth series overall
// and for the largest account, and the twelve-month report all watched, it
// prints the median and the slowest of ten rounds of:
// - one insertTransaction, until every computed provider holds its new value;
// - the same followed at once by invalidateAll, as the sheets do;
// and in each round the number of computations of each provider (the bar is
// one). For scale it also prints each report's own time on the same store,
// and the time of one run of each, one after another: the floor of a
// recomputation, since the reports take turns on the one database worker.
// A timed program; ctest runs it once, small, as a check.
//
//   build/bench/providers_bench

#include <glib.h>
#include <glibmm/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/bench_size.h"
#include "app/providers/ledger_change_providers.h"
#include "app/providers/providers.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/state/scoped_connection.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

const int kTransactions = bench::sizeFor(100'000, 2000);
constexpr int kAccounts = 20;
const int kRounds = bench::sizeFor(10, 1);
constexpr const char* kLargest = "account-0";

double milliseconds(Stopwatch::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void pumpUntil(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// Runs what is ready until nothing is.
void pumpPending() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Waits on the main loop, so that deliveries run meanwhile.
template <class T>
T awaitPumping(const Task<T>& task) {
  bool done = false;
  if constexpr (std::is_void_v<T>) {
    task.then([&] { done = true; }, [&](std::exception_ptr) { done = true; });
  } else {
    task.then([&](const T&) { done = true; }, [&](std::exception_ptr) { done = true; });
  }
  pumpUntil([&] { return done; });
  return task.wait();
}

Transaction randomTransaction(std::mt19937& random, const std::string& id) {
  std::uniform_int_distribution<int> dayOf(0, 3652), minuteOf(0, 24 * 60 - 1);
  std::uniform_real_distribution<double> amountOf(1, 500);
  static const char* categories[] = {"Groceries", "Housing", "Transportation", "Salary", "Others"};
  const int slot = static_cast<int>(random() % 100);
  const std::string account = slot < 40 ? kLargest : "account-" + std::to_string(1 + slot % (kAccounts - 1));
  static const auto tenYearsAgo = std::chrono::floor<std::chrono::days>(Clock::now()) - std::chrono::days(3652);
  const auto date = tenYearsAgo + std::chrono::days(dayOf(random)) + std::chrono::minutes(minuteOf(random));
  return Transaction({.id = id,
                      .accountId = account,
                      .amount = amountOf(random),
                      .date = date,
                      .description = "Payment " + id,
                      .category = categories[random() % 5],
                      .isIncome = random() % 4 == 0,
                      .currency = "EUR"});
}

// The computed providers, watched, with their computation counts.
class Watched {
 public:
  explicit Watched(ProviderContainer& container) : container_(container) {
    watch(spendingByCategoryProvider, "spending by category");
    watch(incomeByCategoryProvider, "income by category");
    watch(monthlyCashFlowProvider, "net-worth series");
    watch(monthlyCashFlowForAccountProvider(kLargest), "series of one account");
    watch(monthlyReportProvider, "twelve-month report");
  }

  std::vector<int> counts() const {
    std::vector<int> all;
    for (const auto& count : counts_) all.push_back(count());
    return all;
  }
  bool settled() const {
    return std::none_of(loading_.begin(), loading_.end(), [](const auto& loading) { return loading(); });
  }
  const std::vector<std::string>& names() const { return names_; }

 private:
  template <class P>
  void watch(const P& provider, const char* name) {
    watches_.emplace_back(container_.watch(provider, [] {}));
    auto* element = &provider.elementIn(container_);
    counts_.push_back([element] { return element->computationCount(); });
    loading_.push_back([element] { return element->value().isLoading(); });
    names_.push_back(name);
  }

  ProviderContainer& container_;
  std::vector<ScopedConnection> watches_;
  std::vector<std::function<int()>> counts_;
  std::vector<std::function<bool()>> loading_;
  std::vector<std::string> names_;
};

// Until every provider has computed once more than `before` and holds its value.
void waitForRecomputation(const Watched& watched, const std::vector<int>& before) {
  pumpUntil([&] {
    const auto now = watched.counts();
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] <= before[i]) return false;
    }
    return watched.settled();
  });
}

// Lets every notification and computation that is still due happen.
void drain(const Watched& watched) {
  for (int round = 0; round < 2; ++round) {
    awaitPumping(afterLedgerNotifications());
    pumpUntil([&] { return watched.settled(); });
    pumpPending();
  }
}

void runRounds(const char* label, ProviderContainer& container, const Watched& watched, std::mt19937& random,
               bool invalidate) {
  std::vector<double> times;
  std::vector<int> most(watched.names().size(), 0);
  static int written = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto before = watched.counts();
    const auto start = Stopwatch::now();
    auto write = DatabaseService::insertTransaction(randomTransaction(random, "new-" + std::to_string(++written)));
    if (invalidate) {
      awaitPumping(write);
      invalidateAll(container);
    }
    waitForRecomputation(watched, before);
    times.push_back(milliseconds(Stopwatch::now() - start));
    drain(watched);
    const auto after = watched.counts();
    for (std::size_t i = 0; i < after.size(); ++i) most[i] = std::max(most[i], after[i] - before[i]);
  }
  std::printf("%-40s median %7.1f ms, slowest %7.1f ms\n", label, median(times), *std::max_element(times.begin(), times.end()));
  for (std::size_t i = 0; i < most.size(); ++i)
    std::printf("    %-28s at most %d computation(s) per round\n", watched.names()[i].c_str(), most[i]);
}

template <class F>
double timeReport(const char* label, F run) {
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    const auto start = Stopwatch::now();
    awaitPumping(run());
    times.push_back(milliseconds(Stopwatch::now() - start));
  }
  std::printf("  %-38s median %7.1f ms\n", label, median(times));
  return median(times);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  testkit::TempDataHome home;
  Glib::init();
  MainLoop::install();
  awaitPumping(AppStorage::init());

  for (int i = 0; i < kAccounts; ++i)
    awaitPumping(DatabaseService::insertAccount(Account({.id = "account-" + std::to_string(i),
                                                         .name = "Account " + std::to_string(i),
                                                         .type = "checking",
                                                         .currency = "EUR"})));
  std::mt19937 random(17);
  std::vector<Transaction> rows;
  rows.reserve(kTransactions);
  for (int i = 0; i < kTransactions; ++i) rows.push_back(randomTransaction(random, "seed-" + std::to_string(i)));
  awaitPumping(DatabaseService::insertTransactions(std::move(rows)));
  std::printf("store of %d transactions in %d accounts\n", kTransactions, kAccounts);

  std::printf("reports alone:\n");
  const auto now = Clock::now();
  const auto monthStart = LocalDateTime(std::chrono::floor<std::chrono::days>(now)) - std::chrono::days(30);
  double floor = 0;
  floor += timeReport("getSpendingByCategory (30 days)",
                      [&] { return DatabaseService::getSpendingByCategory(monthStart, now); });
  floor += timeReport("getIncomeByCategory (30 days)",
                      [&] { return DatabaseService::getIncomeByCategory(monthStart, now); });
  floor += timeReport("getMonthlyCashFlow", [] { return DatabaseService::getMonthlyCashFlow(); });
  floor += timeReport("getMonthlyCashFlow (one account)", [] { return DatabaseService::getMonthlyCashFlow(kLargest); });
  floor += timeReport("getMonthlyReport", [] { return DatabaseService::getMonthlyReport(); });
  std::printf("  %-38s        %7.1f ms\n", "the five, one after another", floor);

  ProviderContainer container;
  Watched watched(container);
  drain(watched);

  runRounds("insertTransaction, then recomputation", container, watched, random, false);
  runRounds("insertTransaction + invalidateAll", container, watched, random, true);
  return 0;
}
