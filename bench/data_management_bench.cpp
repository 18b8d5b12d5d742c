// Times the data actions' engine work on a store of 100,000 transactions and
// 200 holdings with 120 monthly snapshots each, beside the reads they build on,
// in the same run:
//   the transactions export, read and written to a file, against the floor: a
//   bare SQLite C API read of the same cells (one joined SELECT stepped to
//   its end, each value appended plainly to one buffer), written to a file
//   the same way (bar 1.5x); beside it the stricter floor of the same read
//   without the joins (the transactions' own columns, ids for names), and
//   getTransactions for scale;
//   the holdings export file (bar 200 ms);
//   a restore with its safety copy against importFromJson alone (bar 1.5x).
// The best of a few rounds counts, so a stray pause on a shared machine does
// not decide it.

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "bench/bench_size.h"
#include "app/database/accounts_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/transactions_table.h"
#include "app/services/app_storage.h"
#include "app/services/data_exchange/csv_export_reads.h"
#include "app/services/data_exchange/store_safety_copy.h"
#include "app/services/ledger/database_service.h"
#include "platform/files/application_support.h"
#include "platform/files/text_file.h"
#include "app/database/app_database.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Steady = std::chrono::steady_clock;

const int kTransactions = bench::sizeFor(100000, 2000);
constexpr int kAccounts = 20;
constexpr int kHoldings = 200;
constexpr int kMonths = 120;
const int kRounds = bench::sizeFor(5, 1);

std::string monthText(int index) {
  const int year = 2015 + index / 12;
  const int month = index % 12 + 1;
  return std::to_string(year) + (month < 10 ? "-0" : "-") + std::to_string(month);
}

void fillStore() {
  DatabaseService::database()
      .run([](SqlSession& session) {
        session.transaction([&] {
          for (int a = 0; a < kAccounts; ++a)
            AccountsTable::instance().insert(
                session, DriftAccount{.id = "account-" + std::to_string(a), .name = "Account " + std::to_string(a),
                                      .type = a % 2 ? "broker" : "checking", .currency = "EUR",
                                      .assetClass = "cash", .region = "global"});
          for (int h = 0; h < kHoldings; ++h) {
            const std::string id = "holding-" + std::to_string(h);
            InvestmentHoldingsTable::instance().insert(
                session, DriftInvestmentHolding{.id = id, .accountId = "account-" + std::to_string(h % kAccounts),
                                                .symbol = "SYM" + std::to_string(h),
                                                .name = "Holding " + std::to_string(h), .assetClass = "stocks",
                                                .region = "global", .units = 3.5, .price = 101.25,
                                                .currency = "EUR", .appreciationRatePeriod = "annual"});
            for (int m = 0; m < kMonths; ++m)
              HoldingSnapshotsTable::instance().insert(
                  session, DriftHoldingSnapshot{.id = id + "-" + monthText(m), .holdingId = id,
                                                .month = monthText(m), .units = 3.5, .pricePerUnit = 90.0 + m,
                                                .currency = "EUR", .source = m % 6 ? "auto" : "manual"});
          }
          for (int t = 0; t < kTransactions; ++t)
            TransactionsTable::instance().insert(
                session, DriftTransaction{.id = "transaction-" + std::to_string(t),
                                          .accountId = "account-" + std::to_string(t % kAccounts),
                                          .amount = (t % 9000) / 100.0,
                                          .date = monthText(t % kMonths) + "-15T12:00:00.000",
                                          .description = "Groceries at the shop", .category = "Groceries",
                                          .isIncome = t % 7 == 0, .currency = "EUR",
                                          .tags = t % 3 ? "" : "food,weekly",
                                          .linkedHoldingId = t % 50 ? std::optional<std::string>()
                                                                    : "holding-" + std::to_string(t % kHoldings)});
        });
      })
      .wait();
}

double bestSeconds(const std::function<void()>& work) {
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Steady::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Steady::now() - start).count());
  }
  return best;
}

// The cells of every exported row, as the export's columns name them.
constexpr const char* kExportCellsSql =
    "SELECT t.date, t.description, t.original_description, t.category, t.amount, t.is_income, t.currency, "
    "a.name, a.type, t.tags, t.is_reconciled, t.linked_holding_id, h.symbol, h.name, ha.name "
    "FROM transactions AS t LEFT JOIN accounts AS a ON a.id = t.account_id "
    "LEFT JOIN investment_holdings AS h ON h.id = t.linked_holding_id "
    "LEFT JOIN accounts AS ha ON ha.id = h.account_id";

// The stricter floor's cells: the transactions' own, ids standing for names.
constexpr const char* kOwnCellsSql =
    "SELECT date, description, original_description, category, amount, is_income, currency, account_id, tags, "
    "is_reconciled, linked_holding_id FROM transactions";

void appendBareValue(std::string& out, sqlite3_stmt* select, int column) {
  if (sqlite3_column_type(select, column) == SQLITE_FLOAT) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_column_double(select, column)).ptr;
    out.append(digits, end);
    return;
  }
  out.append(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
             static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
}

// The floor of the transactions export: its cells read by the bare C API and
// appended to one buffer, comma after comma, then written as the app writes.
void bareExportRead(const std::filesystem::path& store, const std::filesystem::path& file,
                    const char* sql = kExportCellsSql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("Cannot open the store");
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  std::string out;
  const int columns = sqlite3_column_count(select);
  while (sqlite3_step(select) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += ',';
      appendBareValue(out, select, c);
    }
    out += '\n';
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  writeTextFileBlocking(file, out);
}

}  // namespace

int main() {
  testkit::TempDataHome home;
  AppStorage::init().wait();
  fillStore();

  const auto store = applicationSupportDirectory() / kDatabaseFileName;
  const auto file = home.path() / "transactions.csv";
  const double reads = bestSeconds([] { DatabaseService::getTransactions().wait(); });
  const double bareExport = bestSeconds([&] { bareExportRead(store, file); });
  const double bareOwnCells = bestSeconds([&] { bareExportRead(store, file, kOwnCellsSql); });
  const double transactionsExport =
      bestSeconds([&] { writeTextFileBlocking(file, readTransactionsExport().wait().text); });
  const double holdingsExport = bestSeconds([] { readHoldingsExport("2025-03").wait(); });
  const std::string document = DatabaseService::exportToJson().wait();
  const double import = bestSeconds([&] { DatabaseService::importFromJson(document).wait(); });
  const double restore = bestSeconds([&] {
    writeStoreSafetyCopy("pre-restore", [&] { return DatabaseService::importFromJson(document); }).wait();
  });
  DatabaseService::close();

  std::printf("getTransactions              %8.1f ms\n", reads * 1000);
  std::printf("bare read of the export's cells to a file %8.1f ms\n", bareExport * 1000);
  std::printf("transactions export to a file %7.1f ms  %.2fx the bare read  (bar 1.5x)%s\n",
              transactionsExport * 1000, transactionsExport / bareExport,
              transactionsExport > 1.5 * bareExport ? "  OVER" : "");
  std::printf("  bare read without the joins %8.1f ms; the export %.2fx it\n", bareOwnCells * 1000,
              transactionsExport / bareOwnCells);
  std::printf("holdings export (24,000 rows) %7.1f ms  (bar 200 ms)\n", holdingsExport * 1000);
  std::printf("importFromJson               %8.1f ms\n", import * 1000);
  std::printf("restore with safety copy     %8.1f ms  %.2fx  (bar 1.5x)\n", restore * 1000, restore / import);
  return 0;
}
