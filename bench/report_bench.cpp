// Report timings on a store of 100,000 transactions over ten years in twenty
// accounts (7 % of one account's rows in US dollars), with 200 holdings in
// five of the accounts: 120 stock holdings in three brokerage accounts with a
// snapshot for every month since they were bought (some months with a manual
// row beside the automatic one), 80 real-estate holdings in two equity
// accounts without snapshots. Rates are held fresh, as after any lookup of
// the hour. It prints the median of several runs of each report beside its
// bar:
// - the net-worth series over the whole history (bar 150 ms), also for two
//   account types;
// - the twelve-month report and the spending and income totals over the whole
//   history (bar 50 ms each);
// - the historical holdings and accounts of a month five years back (no bar).
// Beside each wall time it prints the processor time of the run, which a
// busy machine does not inflate.
// A timed program; ctest runs it once, small, as a check.
//
//   build/bench/report_bench

#include <glib.h>
#include <glibmm/init.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "app/services/ledger/database_service.h"
#include "bench/report_benchmark_store.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

const int kRuns = bench::sizeFor(9, 1);

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Processor time of the whole process (every thread), in milliseconds.
double processorMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Medians of the wall time and of the processor time of a report's runs; on
// a busy machine the wall time waits for cores, the processor time does not.
struct Timing {
  double wall;
  double processor;
};

template <class T>
Timing medianOf(const std::function<Task<T>()>& report) {
  report().wait();  // warm: statement caches and pages
  std::vector<double> walls, processors;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Stopwatch::now();
    const double processorStart = processorMilliseconds();
    report().wait();
    walls.push_back(std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count());
    processors.push_back(processorMilliseconds() - processorStart);
  }
  return {median(walls), median(processors)};
}

void print(const char* what, Timing timing, double bar) {
  std::printf("  %-52s %8.1f ms wall %8.1f ms processor", what, timing.wall, timing.processor);
  if (bar > 0) std::printf("   (bar under %.0f ms)%s", bar, timing.wall >= bar ? "  OVER" : "");
  std::printf("\n");
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  Glib::init();
  MainLoop::install();
  const auto now = Clock::now();
  const auto firstDay = bench::storeReportBenchmarkData().firstDay;

  const auto oneMonthAgo = now - std::chrono::days(31);
  const auto fiveYearsBack = toMonthKey(now - std::chrono::days(5 * 365));
  std::printf("report timings, %d transactions, median of %d runs\n", bench::kBenchmarkTransactions, kRuns);
  print("getMonthlyCashFlow, whole history",
        medianOf<std::vector<ReportRow>>([] { return DatabaseService::getMonthlyCashFlow(); }), 150);
  print("getMonthlyCashFlow, checking and broker accounts", medianOf<std::vector<ReportRow>>([] {
          return DatabaseService::getMonthlyCashFlow(std::nullopt, {"checking", "broker"});
        }),
        150);
  print("getMonthlyReport", medianOf<std::vector<ReportRow>>([] { return DatabaseService::getMonthlyReport(); }), 50);
  print("getSpendingByCategory, whole history", medianOf<CategoryTotals>([&] {
          return DatabaseService::getSpendingByCategory(firstDay, now);
        }),
        50);
  print("getIncomeByCategory, whole history",
        medianOf<CategoryTotals>([&] { return DatabaseService::getIncomeByCategory(firstDay, now); }), 50);
  print("getSpendingByCategory, last month", medianOf<CategoryTotals>([&] {
          return DatabaseService::getSpendingByCategory(oneMonthAgo, now);
        }),
        50);
  print("getHistoricalHoldings, five years back", medianOf<std::vector<InvestmentHolding>>([&] {
          return DatabaseService::getHistoricalHoldings(fiveYearsBack);
        }),
        0);
  print("getHistoricalAccounts, five years back", medianOf<std::vector<Account>>([&] {
          return DatabaseService::getHistoricalAccounts(fiveYearsBack);
        }),
        0);
  DatabaseService::close();
  return 0;
}
