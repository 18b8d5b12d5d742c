// Times the store's table helpers on 100,000 transaction rows: inserting them
// in one transaction through TransactionsTable::insertOrReplace, and reading
// them all back through TransactionsTable::select. Each round gets a fresh
// store in a temporary application-support folder; the best of a few rounds
// counts, so that a stray pause on a shared machine does not decide it.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/database/app_database.h"

namespace {

using namespace vandrelle;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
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
};

Times oneRound(const std::vector<DriftTransaction>& rows) {
  char folder[] = "/tmp/vandrelle-table-bench-XXXXXX";
  if (!::mkdtemp(folder)) throw std::runtime_error("Cannot create a temporary folder");
  ::setenv("XDG_DATA_HOME", folder, 1);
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
  std::filesystem::remove_all(folder);
  return times;
}

}  // namespace

int main() {
  const auto rows = makeRows();
  Times best{1e9, 1e9};
  for (int round = 0; round < kRounds; ++round) {
    const Times times = oneRound(rows);
    best.insert = std::min(best.insert, times.insert);
    best.select = std::min(best.select, times.select);
  }
  std::printf("insertOrReplace of %d rows in one transaction: %.3f s\n", kRows, best.insert);
  std::printf("select of %d rows: %.3f s\n", kRows, best.select);
}
