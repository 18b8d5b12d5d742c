// Times 100,000 transaction rows inserted in one transaction, once through
// the SQL worker and once through the bare SQLite C API, in the same run, and
// prints both times and their ratio. Each side gets a fresh database file with
// the same schema and settings; the best of a few rounds counts, so that a
// stray pause on a shared machine does not decide the result.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "platform/clock/iso_date_time.h"
#include "platform/sql/sql_connection.h"
#include "platform/uuid/uuid.h"

namespace {

using namespace vandrelle;
using Clock = std::chrono::steady_clock;

const int kRows = bench::sizeFor(100000, 2000);
// Each round writes two new files, and main keeps the fastest time of each side.
constexpr int kRounds = 5;

constexpr const char* kSchema =
    "CREATE TABLE transactions("
    "id TEXT PRIMARY KEY NOT NULL, date TEXT NOT NULL, amount REAL NOT NULL,"
    " category TEXT NOT NULL, account_id TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO transactions(id, date, amount, category, account_id) VALUES (?, ?, ?, ?, ?)";

// Both sides bind these same strings. The C API binds them with SQLITE_STATIC, so the rows must
// outlive every sqlite3_step.
struct TransactionRow {
  std::string id;
  std::string date;
  double amount;
  std::string category;
  std::string accountId;
};

// The fixed seed repeats the amounts and dates from run to run, while ids and account ids come
// from newUuid and differ. Categories and accounts cycle by index: row 9 gets categories[1],
// "Rent", and accounts[3].
std::vector<TransactionRow> makeRows() {
  const std::vector<std::string> categories = {"Groceries", "Rent", "Salary", "Transport", "Eating Out",
                                               "Utilities", "Entertainment", "Health"};
  std::vector<std::string> accounts;
  for (int i = 0; i < 6; ++i) accounts.push_back(newUuid());
  std::mt19937 random(20240331);
  // Whole cents divided by 100 give amounts from -2500.00 to 4000.00.
  std::uniform_int_distribution<int> cents(-250000, 400000);
  // Offsets in minutes spread the dates over three 365-day years after start.
  std::uniform_int_distribution<int> minutes(0, 3 * 365 * 24 * 60);
  const auto start = localDate(2022, 1, 1);
  std::vector<TransactionRow> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.push_back({newUuid(), toIsoString(start + std::chrono::minutes(minutes(random))), cents(random) / 100.0,
                    categories[static_cast<std::size_t>(i) % categories.size()],
                    accounts[static_cast<std::size_t>(i) % accounts.size()]});
  }
  return rows;
}

// sqlite3_step returns SQLITE_DONE for a completed insert, so DONE counts as success. SQLITE_ROW
// or any error throws with the connection's message.
void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double insertThroughWorker(const std::filesystem::path& file, const std::vector<TransactionRow>& rows) {
  // The connection takes a function giving the file and a callback that creates the schema when
  // the file is opened.
  SqlConnection connection({[file] { return file; }, [](SqlSession& session) { session.execute(kSchema); }});
  // The opening is not part of the insert.
  connection.run([](SqlSession&) {}).wait();
  // Only the transaction run is timed. The wait blocks until the worker has committed all rows.
  const auto start = Clock::now();
  connection
      .run([&rows](SqlSession& session) {
        session.transaction([&] {
          for (const auto& row : rows) {
            session.execute(kInsert, {row.id, row.date, row.amount, row.category, row.accountId});
          }
        });
      })
      .wait();
  return secondsSince(start);
}

// Mirrors the worker side: the schema is made before timing, and BEGIN and COMMIT fall inside it.
// One prepared statement is reused for every row.
double insertThroughCApi(const std::filesystem::path& file, const std::vector<TransactionRow>& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    throw std::runtime_error("Cannot open " + file.string());
  check(db, sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr));
  const auto start = Clock::now();
  check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  sqlite3_stmt* statement = nullptr;
  check(db, sqlite3_prepare_v2(db, kInsert, -1, &statement, nullptr));
  for (const auto& row : rows) {
    sqlite3_bind_text(statement, 1, row.id.data(), static_cast<int>(row.id.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, row.date.data(), static_cast<int>(row.date.size()), SQLITE_STATIC);
    sqlite3_bind_double(statement, 3, row.amount);
    sqlite3_bind_text(statement, 4, row.category.data(), static_cast<int>(row.category.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 5, row.accountId.data(), static_cast<int>(row.accountId.size()), SQLITE_STATIC);
    check(db, sqlite3_step(statement));
    // The reset readies the statement for the next row. All five values are bound again on each
    // pass.
    sqlite3_reset(statement);
  }
  sqlite3_finalize(statement);
  check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  const double seconds = secondsSince(start);
  // The close happens after the time is taken, so it is not counted, just as the worker's opening
  // is not.
  sqlite3_close(db);
  return seconds;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vandrelle-bench-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why it needs the string's mutable buffer.
  if (!::mkdtemp(pattern.data())) {
    std::perror("Cannot create a temporary folder");
    return 1;
  }
  const std::filesystem::path folder = pattern;
  const auto rows = makeRows();
  // Starting at 1e9 lets the first round's time become the minimum.
  double worker = 1e9;
  double bare = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const auto name = std::to_string(round);
    // Names carry the round number, so every insert goes into a new, empty table.
    worker = std::min(worker, insertThroughWorker(folder / ("worker-" + name + ".db"), rows));
    bare = std::min(bare, insertThroughCApi(folder / ("bare-" + name + ".db"), rows));
  }
  std::filesystem::remove_all(folder);
  std::printf("%d rows in one transaction, best of %d rounds\n", kRows, kRounds);
  std::printf("SQL worker:   %8.1f ms\n", worker * 1000);
  std::printf("bare C API:   %8.1f ms\n", bare * 1000);
  // A ratio above 1 means the worker is slower than the bare API.
  std::printf("ratio:        %8.2f (worker / bare)\n", worker / bare);
  return 0;
}
