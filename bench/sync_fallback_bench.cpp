// The per-table sync fallback against the local backend server in the same
// process: a store of 100,000 transactions in 20 accounts with 200 holdings
// and ten years (120 months) of monthly snapshots of every account and
// holding (26,400 rows). Times the push into an empty backend, the pull into
// an empty data folder, and a second pull that finds nothing new. The 20
// rate-grown real-estate holdings are rebuilt as timelines when pulled; the
// others carry no acquisition date, so no price is looked up. Price and rate
// hosts point at a closed local port, so nothing reaches a network. Prints
// the load average beside the figures, and the processor time of all the
// process's threads beside each wall time: the machine is shared.
// A timed program; ctest runs it once, small, as a check.
//
//   build/bench/sync_fallback_bench

#include <glibmm/init.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/database_service.h"
#include "bench/processor_clock.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/uuid/uuid.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"

namespace {

using namespace vandrelle;
using bench::processorSeconds;
using Stopwatch = std::chrono::steady_clock;

constexpr int kAccounts = 20;
constexpr int kHoldingsPerAccount = 10;
constexpr int kMonths = 120;
const int kTransactions = bench::sizeFor(100000, 2000);
// An account and its manual snapshot commit apart; a holding, each account's
// and each holding's snapshots, and the transactions commit once each.
constexpr int kPullCommits = 2 * kAccounts + 2 * kAccounts * kHoldingsPerAccount + kAccounts + 1;
constexpr char kAnonKey[] = "bench.anon.key";
constexpr auto kDeadline = std::chrono::minutes(10);

double seconds(Stopwatch::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

std::vector<CalendarMonth> tenYears() {
  std::vector<CalendarMonth> months{CalendarMonth(2015, 1)};
  while (months.size() < kMonths) months.push_back(months.back().next());
  return months;
}

void storeAccount(SqlSession& session, const std::string& id, const std::vector<CalendarMonth>& months) {
  AccountsTable::instance().insert(session, DriftAccount{.id = id, .name = id, .type = "broker", .balance = 0,
                                                         .currency = "EUR", .assetClass = "cash",
                                                         .region = "global"});
  for (int m = 0; m < kMonths; ++m)
    AccountSnapshotsTable::instance().insert(
        session, DriftAccountSnapshot{.id = newUuid(), .accountId = id, .month = months[m].key(),
                                      .balance = 1000.0 + m, .currency = "EUR",
                                      .source = m % 6 == 5 ? "manual" : "auto"});
}

void storeHolding(SqlSession& session, const std::string& accountId, int index,
                  const std::vector<CalendarMonth>& months) {
  const std::string id = accountId + "-holding-" + std::to_string(index);
  const bool realEstate = index == 0;
  InvestmentHoldingsTable::instance().insert(
      session, DriftInvestmentHolding{.id = id, .accountId = accountId,
                                      .symbol = realEstate ? "" : "TICK" + std::to_string(index) + accountId,
                                      .name = id, .assetClass = realEstate ? "real_estate" : "stocks",
                                      .region = "global", .units = 10, .price = 50 + kMonths - 1,
                                      .currency = "EUR",
                                      .appreciationRate = realEstate ? std::optional(3.0) : std::nullopt,
                                      .acquisitionDate = realEstate ? std::optional(toIsoString(months[0].firstDay()))
                                                                    : std::nullopt});
  for (int m = 0; m < kMonths; ++m)
    HoldingSnapshotsTable::instance().insert(
        session, DriftHoldingSnapshot{.id = newUuid(), .holdingId = id, .month = months[m].key(), .units = 10,
                                      .pricePerUnit = 50.0 + m, .currency = "EUR",
                                      .source = m % 3 == 2 ? "manual" : "auto"});
}

void storeLedger() {
  const auto months = tenYears();
  testkit::pumpWait(DatabaseService::database().run([&months](SqlSession& session) {
    session.transaction([&] {
      for (int a = 0; a < kAccounts; ++a) {
        const std::string accountId = "account-" + std::to_string(a);
        storeAccount(session, accountId, months);
        for (int h = 0; h < kHoldingsPerAccount; ++h) storeHolding(session, accountId, h, months);
      }
    });
  }), kDeadline);
  std::vector<Transaction> transactions;
  for (int i = 0; i < kTransactions; ++i) {
    const auto& month = months[static_cast<std::size_t>(i) % kMonths];
    transactions.push_back(Transaction({.id = newUuid(),
                                        .accountId = "account-" + std::to_string(i % kAccounts),
                                        .amount = 10.0 + i % 97,
                                        .date = month.firstDay() + std::chrono::hours(i % 600),
                                        .description = "Entry " + std::to_string(i),
                                        .category = i % 5 == 0 ? "Salary" : "Groceries",
                                        .isIncome = i % 5 == 0,
                                        .currency = "EUR",
                                        .tags = {"bench"}}));
  }
  testkit::pumpWait(DatabaseService::insertTransactions(std::move(transactions)), kDeadline);
}

// The floor of the pull's commits: as many single-row commits on a bare
// SQLite file in the same folder (default journal and synchronous settings,
// as the store has them).
double bareCommitSeconds(const std::filesystem::path& folder, int commits) {
  sqlite3* db = nullptr;
  sqlite3_open((folder / "floor.db").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE t (id TEXT PRIMARY KEY, v REAL)", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?)", -1, &insert, nullptr);
  const auto start = Stopwatch::now();
  for (int i = 0; i < commits; ++i) {
    const auto id = std::to_string(i);
    sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 2, i);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  const double elapsed = seconds(Stopwatch::now() - start);
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return elapsed;
}

struct Timing {
  double wall;
  double processor;
};

template <class F>
Timing timed(F run) {
  const auto start = Stopwatch::now();
  const double processorStart = processorSeconds();
  run();
  return Timing{seconds(Stopwatch::now() - start), processorSeconds() - processorStart};
}

void report(const char* step, const Timing& timing, const char* bar) {
  std::printf("  %-34s %6.2f s (bar %s), processor %6.2f s\n", step, timing.wall, bar, timing.processor);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::deque<testkit::ScopedEnvironmentVariable> closedHosts;
  for (const char* host : {"VANDRELLE_FRANKFURTER_HOST", "VANDRELLE_YAHOO_HOST", "VANDRELLE_STOOQ_HOST",
                           "VANDRELLE_COINGECKO_HOST"})
    closedHosts.emplace_back(host, "http://127.0.0.1:9");
  Glib::init();
  MainLoop::install();
  testkit::TempDirectory serverFolder;
  devbackend::DevBackendServer server(devbackend::DevBackendOptions{.port = 0,
                                                                    .dataFile = serverFolder.path() / "server.db",
                                                                    .anonKey = kAnonKey,
                                                                    .jwtSecret = "bench-secret",
                                                                    .tokenLifetimeSeconds = 3600});
  server.start();
  testkit::TempDataHome sourceHome;
  Clock::setNowForTesting(localDateTime(2024, 12, 15, 12, 0));
  testkit::pumpWait(AppStorage::init());
  initializeBackendClient("http://127.0.0.1:" + std::to_string(server.port()), kAnonKey);
  testkit::pumpWait(AuthService::ensureInitialized());
  const auto userId = AuthService::currentUser().value().id;

  storeLedger();
  std::printf("per-table sync, %d transactions, %d accounts, %d holdings, %d months of snapshots\n", kTransactions,
              kAccounts, kAccounts * kHoldingsPerAccount, kMonths);
  std::printf("  load average before: %s\n", loadAverage().c_str());
  report("push into an empty backend:",
         timed([&] { testkit::pumpWait(SyncService::pushToCloud(userId), kDeadline); }), "10 s");

  testkit::TempDataHome emptyHome;
  DatabaseService::resetDatabaseForTesting();
  report("pull into an empty data folder:",
         timed([&] { testkit::pumpWait(SyncService::pullFromCloud(userId), kDeadline); }), "30 s");
  report("second pull, nothing new:",
         timed([&] { testkit::pumpWait(SyncService::pullFromCloud(userId), kDeadline); }), "5 s");
  std::printf("  floor of the pull's %d commits, as many bare commits: %.2f s\n", kPullCommits,
              bareCommitSeconds(emptyHome.path(), kPullCommits));
  std::printf("  load average after:  %s\n", loadAverage().c_str());
  DatabaseService::close();
  return 0;
}
