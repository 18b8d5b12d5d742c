// Times the full-state document on a store of 100,000 transactions, 10 years
// of monthly snapshots of 20 accounts and 60 holdings, and their cached
// month-end prices: DatabaseService::exportToJson and importFromJson, each
// beside its floor in the same run.
//   Export floor: the ten tables read with the bare SQLite C API, every row
//   made a JSON object with the JSON library, the document dumped as text.
//   Import floor: the same text parsed with the JSON library, and every row
//   inserted with the bare C API in one transaction (tables emptied first).
// The best of a few rounds counts, so a stray pause on a shared machine does
// not decide it.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_size.h"
#include "app/database/app_database.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "platform/files/application_support.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Json = nlohmann::ordered_json;
using Steady = std::chrono::steady_clock;

// About 100,000 transactions in a full run, through bench::sizeFor.
const int kTransactions = bench::sizeFor(100000, 2000);
constexpr int kAccounts = 20;
constexpr int kHoldings = 60;
constexpr int kMonths = 120;
// Fewer rounds than the other bench, since every round exports or rewrites the entire store.
const int kRounds = bench::sizeFor(3, 1);

double secondsSince(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

// Index 0 gives "2015-01", index 13 gives "2016-02", and index 119 gives "2024-12".
std::string monthText(int index) {
  const int year = 2015 + index / 12;
  const int month = index % 12 + 1;
  return std::to_string(year) + (month < 10 ? "-0" : "-") + std::to_string(month);
}

// Writes everything in one transaction. That is 20 accounts with 120 snapshots each (2,400 rows),
// and 60 holdings with 120 snapshots and 120 cached prices each (7,200 rows of each).
void fillStore() {
  DatabaseService::database()
      .run([](SqlSession& session) {
        session.transaction([&] {
          for (int a = 0; a < kAccounts; ++a) {
            const std::string id = "account-" + std::to_string(a);
            AccountsTable::instance().insert(
                session, DriftAccount{.id = id, .name = "Account " + std::to_string(a), .type = "checking",
                                      .balance = 1000.5 * a, .currency = a % 4 == 0 ? "USD" : "EUR",
                                      .institution = "Bank", .assetClass = "cash", .region = "global"});
            for (int m = 0; m < kMonths; ++m)
              AccountSnapshotsTable::instance().insert(
                  session, DriftAccountSnapshot{.id = id + "-" + monthText(m), .accountId = id, .month = monthText(m),
                                                .balance = 10.25 * m, .currency = "EUR", .source = "auto"});
          }
          for (int h = 0; h < kHoldings; ++h) {
            const std::string id = "holding-" + std::to_string(h);
            const std::string symbol = "SYM" + std::to_string(h);
            InvestmentHoldingsTable::instance().insert(
                session, DriftInvestmentHolding{.id = id, .accountId = "account-" + std::to_string(h % kAccounts),
                                                .symbol = symbol, .name = "Holding " + std::to_string(h),
                                                .assetClass = "stocks", .region = "global", .units = 3.5,
                                                .price = 101.25, .currency = "EUR", .costBasis = 300,
                                                .appreciationRatePeriod = "annual"});
            for (int m = 0; m < kMonths; ++m) {
              HoldingSnapshotsTable::instance().insert(
                  session, DriftHoldingSnapshot{.id = id + "-" + monthText(m), .holdingId = id,
                                                .month = monthText(m), .units = 3.5, .pricePerUnit = 90.0 + m,
                                                .currency = "EUR", .source = m % 6 == 0 ? "manual" : "auto"});
              // One cached price per holding per month, dated the 28th, for example SYM0 on
              // 2015-01-28 at 90.0.
              AssetPriceCacheTable::instance().insert(
                  session, DriftAssetPriceCache{.ticker = symbol, .assetClass = "stocks", .date = monthText(m) + "-28",
                                                .price = 90.0 + m, .lastUpdated = "2025-01-01T00:00:00.000"});
            }
          }
          // The rows vary in ways that reach the JSON text: every fifth description has an é,
          // every fourth row carries metadata, and every third has tags.
          for (int t = 0; t < kTransactions; ++t) {
            TransactionsTable::instance().insert(
                session,
                DriftTransaction{.id = "transaction-" + std::to_string(t),
                                 .accountId = "account-" + std::to_string(t % kAccounts), .amount = (t % 9000) / 100.0,
                                 .date = monthText(t % kMonths) + "-15T12:00:00.000",
                                 .description = t % 5 == 0 ? "Café around the corner" : "Groceries at the shop",
                                 .category = "Groceries", .isIncome = t % 7 == 0, .currency = "EUR",
                                 .isReconciled = t % 2 == 0, .tags = t % 3 == 0 ? "food,weekly" : "",
                                 .metadata = t % 4 == 0 ? std::optional<std::string>(
                                                              R"({"import_source":"csv","imported_at":"2025-01-01T00:00:00.000"})")
                                                        : std::nullopt});
          }
        });
      })
      .wait();
}

// Opens the same file the app's DatabaseService also holds open. The 5-second busy timeout lets
// the bare connection wait for that connection's locks instead of failing at once.
sqlite3* openBare() {
  sqlite3* db = nullptr;
  const auto file = applicationSupportDirectory() / kDatabaseFileName;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("Cannot open the store");
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// Maps each SQLite storage class to a JSON value. NULL and blobs both become JSON null.
Json bareValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    default: return nullptr;
  }
}

// Document list key and table, in the document's order.
struct ListTable {
  // The list's key in the document, which bareImport looks up in the app's own export text.
  const char* key;
  const TableDefinition* table;
};

// Ten lists in the document's order. Their keys must match the export's, or document.at in
// bareImport throws.
std::vector<ListTable> documentLists() {
  const AppDatabase& db = DatabaseService::database();
  return {{"accounts", &db.accounts()},           {"transactions", &db.transactions()},
          {"budgets", &db.budgets()},             {"recurringTransactions", &db.recurringTransactions()},
          {"savingsGoals", &db.savingsGoals()},   {"linkedAccounts", &db.linkedAccounts()},
          {"investmentHoldings", &db.investmentHoldings()}, {"accountSnapshots", &db.accountSnapshots()},
          {"holdingSnapshots", &db.holdingSnapshots()},     {"assetPriceCache", &db.assetPriceCache()}};
}

std::string bareExport() {
  sqlite3* db = openBare();
  Json document = Json::object();
  for (const auto& list : documentLists()) {
    Json rows = Json::array();
    sqlite3_stmt* statement = nullptr;
    // SELECT * relies on the table's stored column order matching columns(), because value c is
    // named by columns[c].
    sqlite3_prepare_v2(db, ("SELECT * FROM " + list.table->name()).c_str(), -1, &statement, nullptr);
    const auto& columns = list.table->columns();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      Json row = Json::object();
      for (std::size_t c = 0; c < columns.size(); ++c) row[columns[c].getter()] = bareValue(statement, static_cast<int>(c));
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    document[list.key] = std::move(rows);
  }
  sqlite3_close(db);
  // These three additions give the floor document the same thirteen members as the app's: the ten
  // lists plus preferences, version and exportedAt.
  document["preferences"] = Json::object();
  document["version"] = 3;
  document["exportedAt"] = "2025-01-01T00:00:00.000";
  return document.dump();
}

// Booleans are bound as 0 or 1, whole numbers as 64-bit integers, and other numbers as doubles.
// Null, objects and arrays are all bound as NULL. SQLITE_TRANSIENT makes SQLite copy the text.
void bind(sqlite3_stmt* statement, int index, const Json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } else if (value.is_boolean()) {
    sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
  } else if (value.is_number_integer()) {
    sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
  } else if (value.is_number()) {
    sqlite3_bind_double(statement, index, value.get<double>());
  } else {
    sqlite3_bind_null(statement, index);
  }
}

// Parsing counts toward the floor, as it does in importFromJson. BEGIN IMMEDIATE takes the write
// lock up front, and each table is emptied and then refilled through one prepared statement that
// is reset between rows.
void bareImport(const std::string& text) {
  const Json document = Json::parse(text);
  sqlite3* db = openBare();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const auto& list : documentLists()) {
    sqlite3_exec(db, ("DELETE FROM " + list.table->name()).c_str(), nullptr, nullptr, nullptr);
    const auto& columns = list.table->columns();
    // No column list is given, so values go in the table's stored order. With three columns, for
    // example, the statement is INSERT INTO name VALUES (?, ?, ?).
    std::string sql = "INSERT INTO " + list.table->name() + " VALUES (";
    for (std::size_t c = 0; c < columns.size(); ++c) sql += c == 0 ? "?" : ", ?";
    sql += ")";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    for (const Json& row : document.at(list.key)) {
      // row.at throws if a row lacks any column the table defines.
      for (std::size_t c = 0; c < columns.size(); ++c) bind(statement, static_cast<int>(c + 1), row.at(columns[c].getter()));
      if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
      sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
  }
  // Every table is replaced inside a single commit.
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_close(db);
}

template <class F>
double best(F&& work) {
  double fastest = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Steady::now();
    work();
    fastest = std::min(fastest, secondsSince(start));
  }
  return fastest;
}

}  // namespace

int main() {
  setApplicationId("full_state_bench");
  testkit::TempDataHome home;
  AppStorage::init().wait();
  AppStorage::setString("user_base_currency", "EUR").wait();
  fillStore();

  std::string text;
  // Every round exports the same store, so text ends up as the same document whichever round wrote
  // it last.
  const double exportTime = best([&] { text = DatabaseService::exportToJson().wait(); });
  std::string bareText;
  const double bareExportTime = best([&] { bareText = bareExport(); });
  const double importTime = best([&] { DatabaseService::importFromJson(text).wait(); });
  // Runs after the app's import and rewrites the store from the same text. The export check below
  // therefore reads what the floor wrote.
  const double bareImportTime = best([&] { bareImport(text); });
  std::size_t parsedLists = 0;
  // The size of the parsed top-level object is its member count, which is checked against thirteen
  // below.
  const double parseTime = best([&] { parsedLists = Json::parse(text).size(); });
  // Only the sizes are compared: equal length is taken as a sign that the bare import stored the
  // same document that was exported.
  if (DatabaseService::exportToJson().wait().size() != text.size())
    throw std::runtime_error("The imported store exports a different document");

  if (parsedLists != 13) throw std::runtime_error("The document does not have its thirteen members");
  // The snapshot counts are derived: 20 × 120 = 2,400 account snapshots and 60 × 120 = 7,200
  // holding snapshots.
  std::printf("document: %.1f MB, %d transactions, %d account and %d holding snapshots\n", text.size() / 1e6,
              kTransactions, kAccounts * kMonths, kHoldings * kMonths);
  std::printf("exportToJson:   %.3f s (bar 1 s); floor %.3f s: %.2fx (bar 1.5x)\n", exportTime, bareExportTime,
              exportTime / bareExportTime);
  std::printf("importFromJson: %.3f s (bar 2 s); floor %.3f s: %.2fx (bar 2x); of the floor, parsing alone %.3f s\n",
              importTime, bareImportTime, importTime / bareImportTime, parseTime);
  DatabaseService::close();
}
