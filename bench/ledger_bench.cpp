// Ledger timings beside their floors, the bare SQLite C API on the same file
// with the same settings, in the same run. For stores of 1,000, 10,000 and
// 100,000 transactions over ten years in twenty accounts (40 % of the rows in
// the largest account, all in euros; 30 % in a second account of which 7 %
// are in US dollars or pounds), it prints medians and each figure's ratio to
// its floor:
// - insertTransaction into the largest account, against one committed INSERT,
//   an indexed SUM over the account and an UPDATE;
// - the same into the mixed-currency account once its rates are fresh,
//   against the same floor;
// - insertTransaction while a stream of every transaction is listened,
//   against the same write with no stream;
// - insertTransactions of the whole store into an empty one (its rates
//   fresh), against a raw bulk insert with one SUM per account;
// - the first emission of watchTransactions with every row, against reading
//   the same rows into structs with the C API;
// - peak resident memory (VmHWM) of a fresh process that listens to the full
//   list and makes ten writes.
// A timed program; ctest runs it once, small, as a check. `--million` adds a store of 1,000,000.
//
//   build/bench/ledger_bench [--million]

#include <glib.h>
#include <glibmm/init.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "app/database/app_database.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/rate_memo.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

constexpr int kAccounts = 20;
constexpr const char* kLargest = "account-0";
constexpr const char* kMixed = "account-1";
const int kWrites = bench::sizeFor(30, 3);
const int kStreamWrites = bench::sizeFor(10, 2);
const int kReads = bench::sizeFor(5, 1);

double milliseconds(Stopwatch::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <class F>
double timed(F&& work) {
  const auto start = Stopwatch::now();
  work();
  return milliseconds(Stopwatch::now() - start);
}

// Runs the main loop until `done`; every delivery and posted continuation wakes it.
void pumpUntil(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// Waits on the main loop, so that stream deliveries run meanwhile.
void awaitPumping(const Task<void>& task) {
  bool done = false;
  task.then([&] { done = true; }, [&](std::exception_ptr) { done = true; });
  pumpUntil([&] { return done; });
  task.wait();
}

std::string accountOf(std::mt19937& random) {
  const int slot = static_cast<int>(random() % 100);
  if (slot < 40) return kLargest;
  if (slot < 70) return kMixed;
  return "account-" + std::to_string(2 + slot % (kAccounts - 2));
}

Transaction randomTransaction(std::mt19937& random, const std::string& id, std::string account) {
  std::uniform_int_distribution<int> dayOf(0, 3652), minuteOf(0, 24 * 60 - 1);
  std::uniform_real_distribution<double> amountOf(1, 500);
  static const char* categories[] = {"Groceries", "Housing", "Transport", "Salary", "Others"};
  const bool foreign = account == kMixed && random() % 100 < 7;
  const auto date = localDate(2015, 1, 1) + std::chrono::days(dayOf(random)) + std::chrono::minutes(minuteOf(random));
  return Transaction({.id = id,
                      .accountId = std::move(account),
                      .amount = amountOf(random),
                      .date = date,
                      .description = "Payment " + id,
                      .category = categories[random() % 5],
                      .isIncome = random() % 4 == 0,
                      .currency = foreign ? (random() % 2 ? "USD" : "GBP") : "EUR"});
}

std::vector<Transaction> randomStore(std::mt19937& random, int size) {
  std::vector<Transaction> rows;
  rows.reserve(size);
  for (int i = 0; i < size; ++i) rows.push_back(randomTransaction(random, "seed-" + std::to_string(i), accountOf(random)));
  return rows;
}

// A store in its own folder: the ledger's file and a bare connection to it.
class Store {
 public:
  Store() {
    DatabaseService::resetDatabaseForTesting();
    for (int i = 0; i < kAccounts; ++i)
      DatabaseService::insertAccount(Account({.id = "account-" + std::to_string(i), .name = "Account " + std::to_string(i),
                                              .type = "checking", .currency = "EUR"}))
          .wait();
    // The same settings as the ledger's connection: pages are read, not
    // mapped (a mapped floor was no faster, and the ledger maps nothing).
    const auto file = applicationSupportDirectory() / kDatabaseFileName;
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    exec("PRAGMA mmap_size = 0");
  }
  ~Store() { sqlite3_close(db_); }

  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    return statement;
  }

 private:
  testkit::TempDataHome home_;
  sqlite3* db_ = nullptr;
};

void bindRow(sqlite3_stmt* insert, const Transaction& t) {
  const auto date = toIsoString(t.date());
  sqlite3_bind_text(insert, 1, t.id().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert, 2, t.accountId().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_double(insert, 3, t.amount());
  sqlite3_bind_text(insert, 4, date.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert, 5, t.description().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert, 6, t.category().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(insert, 7, t.isIncome());
  sqlite3_bind_text(insert, 8, t.currency().c_str(), -1, SQLITE_TRANSIENT);
}

constexpr const char* kBareInsert =
    "INSERT OR REPLACE INTO transactions (id, account_id, amount, date, description, category, is_income, currency, "
    "is_reconciled, tags) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '')";
constexpr const char* kBareSum = "SELECT SUM(amount) FROM transactions WHERE account_id = ?";
constexpr const char* kBareUpdate = "UPDATE accounts SET balance = ? WHERE id = ?";

void sumAndUpdate(sqlite3_stmt* sum, sqlite3_stmt* update, const std::string& account) {
  sqlite3_bind_text(sum, 1, account.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(sum);
  const double total = sqlite3_column_double(sum, 0);
  sqlite3_reset(sum);
  sqlite3_bind_double(update, 1, total);
  sqlite3_bind_text(update, 2, account.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(update);
  sqlite3_reset(update);
}

// One committed INSERT, an indexed SUM over the account and an UPDATE.
double bareSingleInsert(Store& store, const Transaction& t) {
  auto* insert = store.prepare(kBareInsert);
  auto* sum = store.prepare(kBareSum);
  auto* update = store.prepare(kBareUpdate);
  const double ms = timed([&] {
    store.exec("BEGIN");
    bindRow(insert, t);
    sqlite3_step(insert);
    sumAndUpdate(sum, update, t.accountId());
    store.exec("COMMIT");
  });
  for (auto* s : {insert, sum, update}) sqlite3_finalize(s);
  return ms;
}

// The rows in one transaction, then one SUM and UPDATE per account.
double bareBulkInsert(Store& store, const std::vector<Transaction>& rows) {
  auto* insert = store.prepare(kBareInsert);
  auto* sum = store.prepare(kBareSum);
  auto* update = store.prepare(kBareUpdate);
  const double ms = timed([&] {
    store.exec("BEGIN");
    for (const auto& t : rows) {
      bindRow(insert, t);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    for (int i = 0; i < kAccounts; ++i) sumAndUpdate(sum, update, "account-" + std::to_string(i));
    store.exec("COMMIT");
  });
  for (auto* s : {insert, sum, update}) sqlite3_finalize(s);
  return ms;
}

// Every row, newest first, into plain structs.
struct BareRow {
  std::string id, accountId, date, description, category, currency, tags;
  std::optional<std::string> originalDescription, receiptPath, metadata, linkedHoldingId;
  double amount = 0;
  bool isIncome = false, isReconciled = false;
};

std::optional<std::string> optionalText(sqlite3_stmt* s, int column) {
  if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
}

std::string text(sqlite3_stmt* s, int column) { return reinterpret_cast<const char*>(sqlite3_column_text(s, column)); }

double bareReadAll(Store& store, std::size_t& count) {
  auto* select = store.prepare(
      "SELECT id, account_id, amount, date, description, category, is_income, currency, original_description, "
      "is_reconciled, receipt_path, tags, metadata, linked_holding_id FROM transactions ORDER BY date DESC");
  const double ms = timed([&] {
    std::vector<BareRow> rows;
    while (sqlite3_step(select) == SQLITE_ROW) {
      rows.push_back(BareRow{.id = text(select, 0), .accountId = text(select, 1), .date = text(select, 3),
                             .description = text(select, 4), .category = text(select, 5),
                             .currency = text(select, 7), .tags = text(select, 11),
                             .originalDescription = optionalText(select, 8), .receiptPath = optionalText(select, 10),
                             .metadata = optionalText(select, 12), .linkedHoldingId = optionalText(select, 13),
                             .amount = sqlite3_column_double(select, 2), .isIncome = sqlite3_column_int(select, 6) != 0,
                             .isReconciled = sqlite3_column_int(select, 9) != 0});
    }
    count = rows.size();
  });
  sqlite3_finalize(select);
  return ms;
}

double firstFullEmission(std::size_t& count) {
  std::optional<Stopwatch::time_point> arrived;
  const auto start = Stopwatch::now();
  auto subscription = DatabaseService::watchTransactions().listen([&](const std::vector<Transaction>& value) {
    if (!arrived) arrived = Stopwatch::now();
    count = value.size();
  });
  pumpUntil([&] { return arrived.has_value(); });
  return milliseconds(*arrived - start);
}

long peakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// In a process of its own on the store of XDG_DATA_HOME: listen to the full
// list and make ten writes while it is listened; prints the peak in kB.
int peakRun() {
  std::mt19937 random(7);
  std::size_t seen = 0;
  auto subscription =
      DatabaseService::watchTransactions().listen([&](const std::vector<Transaction>& value) { seen = value.size(); });
  pumpUntil([&] { return seen > 0; });
  for (int i = 0; i < kStreamWrites; ++i)
    awaitPumping(DatabaseService::insertTransaction(randomTransaction(random, "peak-" + std::to_string(i), kLargest)));
  std::printf("%ld\n", peakResidentKilobytes());
  return 0;
}

// The peak of a fresh process, so that nothing this one did before counts.
long peakOfAFreshProcess() {
  const auto self = std::filesystem::read_symlink("/proc/self/exe").string();
  FILE* child = popen((self + " --peak").c_str(), "r");
  if (!child) return -1;
  long kilobytes = -1;
  if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
  pclose(child);
  return kilobytes;
}

void report(const char* label, double figure, double floor, const char* floorLabel, double bar) {
  const double ratio = figure / floor;
  std::printf("  %-44s %9.2f ms   %-26s %9.2f ms   ratio %5.2fx (bar %.1fx)%s\n", label, figure, floorLabel, floor,
              ratio, bar, ratio > bar ? "  OVER" : "");
}

void runStore(int size) {
  std::printf("store of %d transactions\n", size);
  std::mt19937 random(42);
  auto rows = randomStore(random, size);

  // insertTransactions of the whole store into an empty one, and the raw bulk
  // insert into another empty one.
  double bulkFloor = 0;
  {
    Store bare;
    bulkFloor = bareBulkInsert(bare, rows);
  }
  Store store;
  // Rates fresh, as for any import after the first: the write runs once.
  RateMemo::fetch({{"USD", "EUR"}, {"GBP", "EUR"}});
  // Handed over, as an import does; not part of the memory measured below.
  const double bulk = timed([&] { DatabaseService::insertTransactions(std::move(rows)).wait(); });
  report("insertTransactions (whole store)", bulk, bulkFloor, "raw bulk insert", 1.5);

  // Single writes, each beside its floor, alternated so that both see the same machine.
  std::vector<double> largest, mixed, floors;
  for (int i = 0; i < kWrites; ++i) {
    const auto id = std::to_string(i);
    floors.push_back(bareSingleInsert(store, randomTransaction(random, "floor-" + id, kLargest)));
    const auto a = randomTransaction(random, "largest-" + id, kLargest);
    largest.push_back(timed([&] { DatabaseService::insertTransaction(a).wait(); }));
    const auto b = randomTransaction(random, "mixed-" + id, kMixed);
    mixed.push_back(timed([&] { DatabaseService::insertTransaction(b).wait(); }));
  }
  report("insertTransaction, largest account", median(largest), median(floors), "INSERT+SUM+UPDATE", 1.2);
  report("insertTransaction, mixed, fresh rates", median(mixed), median(floors), "INSERT+SUM+UPDATE", 1.3);

  // The first emission of every row.
  std::vector<double> reads, bareReads;
  std::size_t count = 0, bareCount = 0;
  for (int i = 0; i < kReads; ++i) {
    bareReads.push_back(bareReadAll(store, bareCount));
    reads.push_back(firstFullEmission(count));
  }
  report("watchTransactions() first emission", median(reads), median(bareReads), "C API rows into structs", 1.3);
  if (count != bareCount) std::printf("  (rows differ: %zu against %zu)\n", count, bareCount);

  // Writes while the full list is listened, against the same writes alone.
  std::vector<double> quiet, listened;
  for (int i = 0; i < kStreamWrites; ++i) {
    const auto t = randomTransaction(random, "quiet-" + std::to_string(i), kLargest);
    quiet.push_back(timed([&] { awaitPumping(DatabaseService::insertTransaction(t)); }));
  }
  {
    std::size_t seen = 0;
    auto subscription =
        DatabaseService::watchTransactions().listen([&](const std::vector<Transaction>& value) { seen = value.size(); });
    pumpUntil([&] { return seen > 0; });
    for (int i = 0; i < kStreamWrites; ++i) {
      const auto t = randomTransaction(random, "listened-" + std::to_string(i), kLargest);
      listened.push_back(timed([&] { awaitPumping(DatabaseService::insertTransaction(t)); }));
    }
  }
  report("insertTransaction, full list listened", median(listened), median(quiet), "no stream", 2.0);

  const double peak = peakOfAFreshProcess() / 1024.0;
  std::printf("  %-44s %9.1f MB   (bar under 150 MB at 100,000)%s\n", "peak RSS, list listened and ten writes", peak,
              size == 100'000 && peak >= 150 ? "  OVER" : "");
  DatabaseService::resetDatabaseForTesting();
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const bool million = argc > 1 && std::strcmp(argv[1], "--million") == 0;
  // Rates are looked up locally and fail at once, so a foreign row converts
  // at the service's fallback; the memo then holds that factor like any other.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  Glib::init();
  MainLoop::install();

  if (argc > 1 && std::strcmp(argv[1], "--peak") == 0) return peakRun();

  std::vector<int> sizes = bench::checkRun() ? std::vector<int>{1'000} : std::vector<int>{1'000, 10'000, 100'000};
  if (million) sizes.push_back(1'000'000);
  for (int size : sizes) runStore(size);
  return 0;
}
