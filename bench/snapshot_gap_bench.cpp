// Snapshot gap filling over a store of 20 accounts and 200 holdings with ten
// years (120 months) of monthly rows: every account has a manual row each
// half-year, every holding each quarter, automatic rows between them; 180
// holdings are shares whose month-ends are all in the price cache, 20 are
// real estate with a rate and an acquisition date (rebuilt as timelines).
// Prints the first run, then the median of five further runs over the
// unchanged data (each deletes and regenerates every automatic row and
// stamps every holding again). Price and rate hosts point at a closed local
// port, so a missing price fails at once instead of reaching a network.
// A timed program; ctest runs it once, small, as a check.
//
//   build/bench/snapshot_gap_bench

#include <glibmm/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/uuid/uuid.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/price_cache.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

constexpr int kAccounts = 20;
constexpr int kHoldingsPerAccount = 10;
constexpr int kMonths = 120;
constexpr int kFurtherRuns = 5;

double milliseconds(Stopwatch::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

std::vector<CalendarMonth> tenYears() {
  std::vector<CalendarMonth> months{CalendarMonth(2015, 1)};
  while (months.size() < kMonths) months.push_back(months.back().next());
  return months;
}

void storeAccount(SqlSession& session, const std::string& id, const std::vector<CalendarMonth>& months) {
  AccountsTable::instance().insert(session, DriftAccount{.id = id, .name = id, .type = "broker", .balance = 0,
                                                         .currency = "EUR", .assetClass = "cash",
                                                         .region = "global"});
  for (int m = 0; m < kMonths; ++m) {
    const bool manual = m % 6 == 5;
    AccountSnapshotsTable::instance().insert(
        session, DriftAccountSnapshot{.id = newUuid(), .accountId = id, .month = months[m].key(),
                                      .balance = 1000.0 + m, .currency = "EUR",
                                      .source = manual ? "manual" : "auto"});
  }
}

void storeHolding(SqlSession& session, const std::string& accountId, int index,
                  const std::vector<CalendarMonth>& months) {
  const std::string id = accountId + "-holding-" + std::to_string(index);
  const bool realEstate = index == 0;
  const std::string ticker = "TICK" + std::to_string(index) + accountId;
  InvestmentHoldingsTable::instance().insert(
      session, DriftInvestmentHolding{.id = id, .accountId = accountId, .symbol = realEstate ? "" : ticker,
                                      .name = id, .assetClass = realEstate ? "real_estate" : "stocks",
                                      .region = "global", .units = 10, .price = 50, .currency = "EUR",
                                      .appreciationRate = realEstate ? std::optional(3.0) : std::nullopt,
                                      .acquisitionDate = realEstate ? std::optional(toIsoString(months[0].firstDay()))
                                                                    : std::nullopt});
  for (int m = 0; m < kMonths; ++m) {
    const bool manual = m % 3 == 2;
    HoldingSnapshotsTable::instance().insert(
        session, DriftHoldingSnapshot{.id = newUuid(), .holdingId = id, .month = months[m].key(), .units = 10,
                                      .pricePerUnit = 50.0 + m, .currency = "EUR",
                                      .source = manual ? "manual" : "auto"});
    if (!realEstate) PriceCache::storePrice(session, ticker, "stocks", months[m].lastDay(), 49.0 + m);
  }
}

void storeLedger() {
  const auto months = tenYears();
  DatabaseService::database()
      .run([&months](SqlSession& session) {
        session.transaction([&] {
          for (int a = 0; a < kAccounts; ++a) {
            const std::string accountId = "account-" + std::to_string(a);
            storeAccount(session, accountId, months);
            for (int h = 0; h < kHoldingsPerAccount; ++h) storeHolding(session, accountId, h, months);
          }
        });
      })
      .wait();
}

double timedRun() {
  const auto start = Stopwatch::now();
  DatabaseService::fillSnapshotGaps().wait();
  return milliseconds(Stopwatch::now() - start);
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
  testkit::TempDataHome home;
  Clock::setNowForTesting(localDateTime(2024, 12, 15, 12, 0));

  storeLedger();
  const double first = timedRun();
  std::vector<double> further;
  for (int i = 0; i < kFurtherRuns; ++i) further.push_back(timedRun());
  std::sort(further.begin(), further.end());
  std::printf("fillSnapshotGaps, %d accounts and %d holdings, %d months each\n", kAccounts,
              kAccounts * kHoldingsPerAccount, kMonths);
  std::printf("  first run:                  %8.1f ms\n", first);
  std::printf("  later runs, median of %d:    %8.1f ms (fastest %.1f, slowest %.1f)\n", kFurtherRuns,
              further[further.size() / 2], further.front(), further.back());
  const auto rows = DatabaseService::database()
                        .run([](SqlSession& session) {
                          return session.queryOne("SELECT COUNT(*) AS count FROM holding_snapshots")->integer("count");
                        })
                        .wait();
  std::printf("  holding rows after the runs: %lld\n", static_cast<long long>(rows));
  DatabaseService::close();
  return 0;
}
