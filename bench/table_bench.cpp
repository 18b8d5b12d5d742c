// Times the store's table helpers on 100,000 transaction rows: inserting them
// in one transaction through TransactionsTable::insertOrReplace, and reading
// them all back through TransactionsTable::select, beside the floor of the
// read: the same rows read into the same structs with the bare SQLite C API,
// by column index. Each round gets a fresh store in a temporary
// application-support folder; the best of a few rounds counts, so that a
// stray pause on a shared machine does not decide it.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "app/database/app_database.h"
#include "platform/files/application_support.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Clock = std::chrono::steady_clock;

const int kRows = bench::sizeFor(100000, 2000);
constexpr int kRounds = 3;

std::vector<DriftTransaction> makeRows() {
  std::vector<DriftTransaction> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.push_back({.id = "transaction-" + std::to_string(i), .accountId = "account-" + std::to_string(i % 20),
                    .amount = (i % 9000) / 100.0, .date = "2024-03-31T12:00:00.000",
                    .description = "Groceries at the corner shop", .category = "Groceries", .isIncome = i % 7 == 0,
                    .currency = i % 14 == 0 ? "USD" : "EUR", .originalDescription = std::nullopt,
                    .tags = i % 3 == 0 ? "food,weekly" : "", .metadata = std::nullopt});
  }
  return rows;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Times {
  double insert;
  double select;
  double bareSelect;
};

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::optional<std::string> optionalColumnText(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
  return columnText(statement, column);
}

// The floor: every row into a DriftTransaction by column index, nothing else.
std::size_t bareSelect(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("Cannot open the store");
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM transactions", -1, &statement, nullptr);
  std::vector<DriftTransaction> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    rows.push_back({.id = columnText(statement, 0), .accountId = columnText(statement, 1),
                    .amount = sqlite3_column_double(statement, 2), .date = columnText(statement, 3),
                    .description = columnText(statement, 4), .category = columnText(statement, 5),
                    .isIncome = sqlite3_column_int64(statement, 6) != 0, .currency = columnText(statement, 7),
                    .originalDescription = optionalColumnText(statement, 8),
                    .isReconciled = sqlite3_column_int64(statement, 9) != 0,
                    .receiptPath = optionalColumnText(statement, 10), .tags = columnText(statement, 11),
                    .metadata = optionalColumnText(statement, 12),
                    .linkedHoldingId = optionalColumnText(statement, 13)});
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows.size();
}

Times oneRound(const std::vector<DriftTransaction>& rows) {
  testkit::TempDataHome home;
  Times times{};
  {
    AppDatabase database(openConnection());
    database.run([](SqlSession& session) { session.execute("PRAGMA synchronous = OFF"); }).wait();
    const auto insertStart = Clock::now();
    database
        .run([&rows](SqlSession& session) {
          session.transaction([&] {
            for (const auto& row : rows) TransactionsTable::instance().insertOrReplace(session, row);
          });
        })
        .wait();
    times.insert = secondsSince(insertStart);
    const auto selectStart = Clock::now();
    // Only the count leaves the job: handing 100,000 rows over is the task's cost, not the table's.
    const auto count =
        database.run([](SqlSession& session) { return TransactionsTable::instance().select(session).size(); }).wait();
    times.select = secondsSince(selectStart);
    if (count != rows.size()) throw std::runtime_error("Read back a different number of rows");
  }
  const auto bareStart = Clock::now();
  if (bareSelect(home.supportDirectory() / kDatabaseFileName) != rows.size())
    throw std::runtime_error("The bare read found a different number of rows");
  times.bareSelect = secondsSince(bareStart);
  return times;
}

}  // namespace

int main() {
  const auto rows = makeRows();
  setApplicationId("table_bench");
  Times best{1e9, 1e9, 1e9};
  for (int round = 0; round < kRounds; ++round) {
    const Times times = oneRound(rows);
    best.insert = std::min(best.insert, times.insert);
    best.select = std::min(best.select, times.select);
    best.bareSelect = std::min(best.bareSelect, times.bareSelect);
  }
  std::printf("insertOrReplace of %d rows in one transaction: %.3f s\n", kRows, best.insert);
  std::printf("select of %d rows: %.3f s; the same rows through the bare C API: %.3f s (%.2fx)\n", kRows,
              best.select, best.bareSelect, best.select / best.bareSelect);
}
