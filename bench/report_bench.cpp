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
// A timed program; not run by ctest.
//
//   build/bench/report_bench

#include <glib.h>
#include <glibmm/init.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/holding_mappers.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

constexpr int kTransactions = 100'000;
constexpr int kAccounts = 20;
constexpr int kBrokerAccounts = 3;
constexpr int kEquityAccounts = 2;
constexpr int kStockHoldings = 120;
constexpr int kPropertyHoldings = 80;
constexpr int kRuns = 9;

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

std::string accountId(int index) { return "account-" + std::to_string(index); }

// Accounts 0 to 14 are bank accounts; 15 to 17 brokerage, 18 and 19 equity.
std::string typeOf(int index) {
  if (index >= kAccounts - kEquityAccounts) return "equity";
  if (index >= kAccounts - kEquityAccounts - kBrokerAccounts) return "broker";
  return index % 3 == 0 ? "savings" : "checking";
}

void storeAccounts() {
  for (int i = 0; i < kAccounts; ++i)
    DatabaseService::insertAccount(Account({.id = accountId(i), .name = "Account " + std::to_string(i),
                                            .type = typeOf(i), .balance = 0, .currency = "EUR"}))
        .wait();
}

void storeTransactions(std::mt19937& random, LocalDateTime firstDay) {
  std::uniform_int_distribution<int> dayOf(0, 3651), minuteOf(0, 24 * 60 - 1), accountOf(0, 99);
  std::uniform_real_distribution<double> amountOf(1, 500);
  static const char* categories[] = {"Groceries", "Housing", "Transport", "Salary", "Others", "Transfers"};
  std::vector<Transaction> rows;
  rows.reserve(kTransactions);
  for (int i = 0; i < kTransactions; ++i) {
    const int slot = accountOf(random);
    const int account = slot < 40 ? 0 : slot < 70 ? 1 : 2 + slot % (kAccounts - 2);
    const bool foreign = account == 1 && random() % 100 < 7;
    rows.push_back(Transaction({.id = "t-" + std::to_string(i),
                                .accountId = accountId(account),
                                .amount = amountOf(random),
                                .date = firstDay + std::chrono::days(dayOf(random)) +
                                        std::chrono::minutes(minuteOf(random)),
                                .description = "Payment " + std::to_string(i),
                                .category = categories[random() % 6],
                                .isIncome = random() % 4 == 0,
                                .currency = foreign ? "USD" : "EUR"}));
  }
  DatabaseService::insertTransactions(std::move(rows)).wait();
}

void storeHoldings(std::mt19937& random, LocalDateTime firstDay) {
  const auto now = Clock::now();
  DatabaseService::database()
      .run([&](SqlSession& session) {
        session.transaction([&] {
          std::uniform_int_distribution<int> dayOf(0, 3500);
          int snapshot = 0;
          for (int h = 0; h < kStockHoldings + kPropertyHoldings; ++h) {
            const bool stock = h < kStockHoldings;
            const int account = stock ? kAccounts - kEquityAccounts - kBrokerAccounts + h % kBrokerAccounts
                                      : kAccounts - kEquityAccounts + h % kEquityAccounts;
            const auto acquired = firstDay + std::chrono::days(dayOf(random));
            const auto id = "h-" + std::to_string(h);
            InvestmentHoldingsTable::instance().insert(
                session, createInvestmentHoldingCompanion(InvestmentHolding(
                             {.id = id, .accountId = accountId(account), .symbol = stock ? "SYM" + std::to_string(h) : "",
                              .name = "Holding " + std::to_string(h), .assetClass = stock ? "stocks" : "real_estate",
                              .units = 10, .price = 100, .currency = h % 10 == 0 ? "USD" : "EUR", .costBasis = 900,
                              .appreciationRate = stock ? std::nullopt : std::optional(3.0),
                              .acquisitionDate = acquired})));
            if (!stock) continue;
            for (auto month = acquired; month <= now; month += std::chrono::days(30)) {
              const auto key = toMonthKey(month);
              for (const char* source : {"auto", "manual"}) {
                if (source[0] == 'm' && random() % 10 != 0) continue;
                HoldingSnapshotsTable::instance().insert(
                    session, DriftHoldingSnapshot{.id = "s-" + std::to_string(++snapshot), .holdingId = id,
                                                  .month = key, .units = 10, .pricePerUnit = 90.0 + random() % 20,
                                                  .currency = h % 10 == 0 ? "USD" : "EUR", .source = source});
              }
            }
          }
          std::printf("  %d holdings, %d snapshots\n", kStockHoldings + kPropertyHoldings, snapshot);
        });
      })
      .wait();
}

// USD rates fetched a moment ago, as the preference copy keeps them.
void holdFreshRates() {
  AppStorage::init().wait();
  AppStorage::setString("exchange_rates_cache", R"({"USD":1.0,"EUR":0.9})").wait();
  AppStorage::setString("exchange_rates_ts", toIsoString(Clock::now())).wait();
  AppStorage::setString("exchange_rates_base", "USD").wait();
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  Glib::init();
  MainLoop::install();
  holdFreshRates();

  std::mt19937 random(20240415);
  const auto now = Clock::now();
  const auto firstDay = std::chrono::floor<std::chrono::days>(now) - std::chrono::days(3652);
  storeAccounts();
  storeTransactions(random, firstDay);
  storeHoldings(random, firstDay);

  const auto oneMonthAgo = now - std::chrono::days(31);
  const auto fiveYearsBack = toMonthKey(now - std::chrono::days(5 * 365));
  std::printf("report timings, %d transactions, median of %d runs\n", kTransactions, kRuns);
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
