// The holdings CSV import of 200 holdings with ten years (120 months) of
// monthly rows, 24,000 rows in 20 accounts, beside its floor: the bare SQLite
// C API inserting the same 24,000 snapshot rows in one transaction, into a
// fresh store file of the same schema, in the same run. Each round makes new
// stores and times, on the same file, the import into the empty store and
// then the same file again into the filled one (every row then updates its
// holding and snapshot). Prints each round and the medians with their ratios
// to the floor's median, and the load average. Price and rate hosts point at
// a closed local port, so nothing reaches a network.
// A timed program; ctest runs it once, small, as a check.
//
//   build/bench/holdings_import_bench

#include <glibmm/init.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "app/database/app_database.h"
#include "app/services/data_exchange/csv_import.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/database_service.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "platform/format/shortest_number.h"
#include "platform/uuid/uuid.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

constexpr int kAccounts = 20;
constexpr int kHoldingsPerAccount = 10;
constexpr int kHoldings = kAccounts * kHoldingsPerAccount;
constexpr int kMonths = 120;
const int kRounds = bench::sizeFor(5, 1);

double milliseconds(Stopwatch::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

std::vector<CalendarMonth> tenYears() {
  std::vector<CalendarMonth> months{CalendarMonth(2015, 1)};
  while (months.size() < kMonths) months.push_back(months.back().next());
  return months;
}

struct SnapshotRow {
  int holding;
  std::string month;
  double units;
  double price;
  const char* source;
};

std::vector<SnapshotRow> snapshotRows() {
  std::vector<SnapshotRow> rows;
  const auto months = tenYears();
  for (int h = 0; h < kHoldings; ++h)
    for (int m = 0; m < kMonths; ++m)
      rows.push_back({h, months[m].key(), 10.0 + m / 12, 50.0 + h + m * 0.25, m % 3 == 0 ? "manual" : "auto"});
  return rows;
}

// The holdings export layout, one row per holding and month.
std::string holdingsFile(const std::vector<SnapshotRow>& rows) {
  std::string text =
      "Date,Ticker,Name,Asset Class,Units,Price,Market Value,Currency,Appreciation Rate,"
      "Appreciation Rate Period,Account,Account Type,Source\n";
  for (const auto& row : rows) {
    const std::string ticker = "T" + std::to_string(1000 + row.holding);
    text += row.month + "," + ticker + ",Share " + ticker + ",stocks," + formatShortest(row.units) + "," +
            formatShortest(row.price) + "," + formatShortest(row.units * row.price) + ",EUR,0,annual,Broker " +
            std::to_string(row.holding / kHoldingsPerAccount) + ",broker," + row.source + "\n";
  }
  return text;
}

void check(int code, sqlite3* db) {
  if (code != SQLITE_OK && code != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// The floor: the same rows, with identifiers made beforehand, inserted with
// one prepared statement in one transaction into an empty store file.
double bareInsert(const std::vector<SnapshotRow>& rows) {
  testkit::TempDataHome home;
  DatabaseService::resetDatabaseForTesting();
  DatabaseService::database().run([](SqlSession& session) { session.query("SELECT 1"); }).wait();
  DatabaseService::resetDatabaseForTesting();
  std::vector<std::string> holdingIds, ids;
  for (int h = 0; h < kHoldings; ++h) holdingIds.push_back(newUuid());
  for (std::size_t i = 0; i < rows.size(); ++i) ids.push_back(newUuid());

  sqlite3* db = nullptr;
  const auto file = applicationSupportDirectory() / kDatabaseFileName;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
  check(sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr), db);
  const auto start = Stopwatch::now();
  check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db,
                           "INSERT INTO holding_snapshots (id, holding_id, month, units, price_per_unit, currency, "
                           "source) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr),
        db);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    sqlite3_bind_text(insert, 1, ids[i].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, holdingIds[row.holding].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, row.month.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 4, row.units);
    sqlite3_bind_double(insert, 5, row.price);
    sqlite3_bind_text(insert, 6, "EUR", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 7, row.source, -1, SQLITE_STATIC);
    check(sqlite3_step(insert), db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  const double elapsed = milliseconds(Stopwatch::now() - start);
  sqlite3_close(db);
  return elapsed;
}

struct ImportTimes {
  double empty;
  double filled;
};

double timedImport(const std::string& text, int expectedUpdates) {
  const auto start = Stopwatch::now();
  const auto result = csv_import::parseHoldingsCSV(text).wait();
  const double elapsed = milliseconds(Stopwatch::now() - start);
  if (result.holdingsCreated + result.holdingsUpdated != kHoldings * kMonths ||
      result.holdingsUpdated < expectedUpdates)
    throw std::runtime_error("unexpected counts");
  return elapsed;
}

ImportTimes importTwice(const std::string& text) {
  testkit::TempDataHome home;
  DatabaseService::resetDatabaseForTesting();
  DatabaseService::database().run([](SqlSession& session) { session.query("SELECT 1"); }).wait();
  const double empty = timedImport(text, 0);
  const double filled = timedImport(text, kHoldings * kMonths);
  DatabaseService::resetDatabaseForTesting();
  return {empty, filled};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string loadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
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
  Clock::setNowForTesting(localDateTime(2025, 1, 15, 12, 0));

  const auto rows = snapshotRows();
  const std::string text = holdingsFile(rows);
  std::printf("holdings import: %d holdings in %d accounts, %d months each, %zu rows, %.1f MB\n", kHoldings,
              kAccounts, kMonths, rows.size(), text.size() / 1e6);
  std::printf("load average before: %s\n", loadAverage().c_str());
  std::vector<double> bare, empty, filled;
  for (int round = 0; round < kRounds; ++round) {
    bare.push_back(bareInsert(rows));
    const auto times = importTwice(text);
    empty.push_back(times.empty);
    filled.push_back(times.filled);
    std::printf("  round %d: bare insert %7.1f ms, into the empty store %7.1f ms (%.2fx), into the filled store "
                "%7.1f ms (%.2fx)\n",
                round + 1, bare.back(), empty.back(), empty.back() / bare.back(), filled.back(),
                filled.back() / bare.back());
  }
  const double floor = median(bare);
  std::printf("medians of %d rounds:\n", kRounds);
  std::printf("  bare C API, %zu snapshot rows in one transaction: %7.1f ms\n", rows.size(), floor);
  std::printf("  import into the empty store:                     %7.1f ms  %.2fx (bar 3x)\n", median(empty),
              median(empty) / floor);
  std::printf("  import into the filled store:                    %7.1f ms  %.2fx (bar 3x)\n", median(filled),
              median(filled) / floor);
  std::printf("load average after: %s\n", loadAverage().c_str());
  DatabaseService::close();
  return 0;
}
