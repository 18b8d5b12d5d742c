// Ledger timings on a store of 100,000 transactions over ten years in twenty
// accounts: the median of insertTransaction, and the time from listening to
// the first emission of watchTransactions with a limit of 5 and with no
// filter. A timed program; not run by ctest.
//
//   build/bench/ledger_bench

#include <glib.h>
#include <glibmm/init.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/database_service.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

constexpr int kAccounts = 20;
constexpr int kTransactions = 100'000;
constexpr int kInserts = 200;
constexpr int kLimitedWatches = 50;
constexpr int kFullWatches = 10;

// Runs the main loop until `done`; each stream delivery wakes it.
void pumpUntil(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// Tasks complete without the main loop; only stream deliveries need it.
template <class T>
T await(const Task<T>& task) {
  return task.wait();
}

double milliseconds(Stopwatch::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

Transaction randomTransaction(std::mt19937& random, const std::string& id) {
  std::uniform_int_distribution<int> accountOf(0, kAccounts - 1), dayOf(0, 3652), minuteOf(0, 24 * 60 - 1);
  std::uniform_real_distribution<double> amountOf(1, 500);
  static const char* categories[] = {"Groceries", "Housing", "Transport", "Salary", "Others"};
  const auto date = localDate(2015, 1, 1) + std::chrono::days(dayOf(random)) + std::chrono::minutes(minuteOf(random));
  return Transaction({.id = id,
                      .accountId = "account-" + std::to_string(accountOf(random)),
                      .amount = amountOf(random),
                      .date = date,
                      .description = "Payment " + id,
                      .category = categories[random() % 5],
                      .isIncome = random() % 4 == 0,
                      .currency = "EUR"});
}

void seed(std::mt19937& random) {
  for (int i = 0; i < kAccounts; ++i) {
    const auto id = "account-" + std::to_string(i);
    await(DatabaseService::insertAccount(Account({.id = id, .name = "Account " + std::to_string(i),
                                                  .type = "checking", .currency = "EUR"})));
  }
  std::vector<Transaction> transactions;
  transactions.reserve(kTransactions);
  for (int i = 0; i < kTransactions; ++i) transactions.push_back(randomTransaction(random, "seed-" + std::to_string(i)));
  const auto start = Stopwatch::now();
  await(DatabaseService::insertTransactions(transactions));
  std::printf("seed: insertTransactions of %d rows          %9.1f ms\n", kTransactions,
              milliseconds(Stopwatch::now() - start));
}

// CPU time of the whole process (worker and main loop), which the load of
// other programs on the machine does not inflate the way it does wall time.
double processCpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double firstEmission(const TransactionQuery& query, std::size_t& rows, std::vector<double>& cpu) {
  const double cpuStart = processCpuMilliseconds();
  const auto start = Stopwatch::now();
  std::optional<Stopwatch::time_point> arrived;
  auto subscription = DatabaseService::watchTransactions(query).listen([&](const std::vector<Transaction>& value) {
    if (!arrived) arrived = Stopwatch::now();
    rows = value.size();
  });
  pumpUntil([&] { return arrived.has_value(); });
  cpu.push_back(processCpuMilliseconds() - cpuStart);
  return milliseconds(*arrived - start);
}

void report(const char* label, const std::vector<double>& samples, std::size_t rows = 0) {
  std::printf("%-44s median %7.2f ms  (min %.2f, max %.2f, n=%zu%s)\n", label, median(samples),
              *std::min_element(samples.begin(), samples.end()), *std::max_element(samples.begin(), samples.end()),
              samples.size(), rows ? (", rows=" + std::to_string(rows)).c_str() : "");
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // No conversion is needed (every row is in euros); keep any lookup local.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  Glib::init();
  MainLoop::install();

  std::mt19937 random(42);
  seed(random);

  std::vector<double> inserts, insertsCpu;
  for (int i = 0; i < kInserts; ++i) {
    const auto transaction = randomTransaction(random, "bench-" + std::to_string(i));
    const double cpuStart = processCpuMilliseconds();
    const auto start = Stopwatch::now();
    await(DatabaseService::insertTransaction(transaction));
    inserts.push_back(milliseconds(Stopwatch::now() - start));
    insertsCpu.push_back(processCpuMilliseconds() - cpuStart);
  }
  report("insertTransaction", inserts);
  report("  process CPU time", insertsCpu);

  std::size_t rows = 0;
  std::vector<double> limited, limitedCpu;
  for (int i = 0; i < kLimitedWatches; ++i) limited.push_back(firstEmission({.limit = 5}, rows, limitedCpu));
  report("watchTransactions(limit 5) first emission", limited, rows);
  report("  process CPU time", limitedCpu);

  std::vector<double> full, fullCpu;
  for (int i = 0; i < kFullWatches; ++i) full.push_back(firstEmission({}, rows, fullCpu));
  report("watchTransactions() first emission", full, rows);
  report("  process CPU time", fullCpu);

  DatabaseService::resetDatabaseForTesting();
  return 0;
}
