// Times the transactions import of a generated bank file of 100,000 rows
// over 20 accounts, half of them with a category cell, with 10,000 keyword
// rules stored: csv_import::parseCSV and saveImport into an empty store,
// then the same file again, where every row is a duplicate. Beside them, in
// the same run, the floor: a bare reader splitting the same file into typed
// rows (its date and amount parsed, its texts viewed), plus the bare SQLite C
// API inserting the rows the import stored into the same schema (a fresh
// store made by the app, with its indexes), with one prepared statement in
// one transaction. Prints each time, its ratio to the floor and to the bare
// insert alone; the best of a few rounds counts, each in a fresh store, so a
// stray pause on a shared machine does not decide it. A timed program; run by
// ctest only once, small, as a check.
//
//   build/bench/transaction_import_bench

#include <sqlite3.h>
#include <sys/resource.h>

#include <glibmm/init.h>
#include <glibmm/main.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_size.h"
#include "app/database/app_database.h"
#include "app/services/app_storage.h"
#include "bench/merchant_names.h"
#include "app/services/data_exchange/csv_import.h"
#include "app/services/ledger/database_service.h"
#include "app/services/preference_keys.h"
#include "platform/async/main_loop.h"
#include "platform/files/application_support.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using bench::merchantNames;
using Steady = std::chrono::steady_clock;

const int kRows = bench::sizeFor(100'000, 2000);
constexpr int kAccounts = 20;
const int kRules = bench::sizeFor(10'000, 200);
constexpr int kRounds = 5;

const char* const kCategories[] = {"Groceries", "Shopping", "Restaurants and Bars", "Transportation", "Health",
                                   "Travel",    "Others",   "Subscriptions",        "Entertainment",  "Salary"};

double milliseconds(Steady::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

// Processor time of the whole process (every thread, user and system), which
// other work on a shared machine stretches less than the wall time.
double processCpuMilliseconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string rulesDocument(const std::vector<std::string>& merchants) {
  std::string json = "{";
  for (std::size_t i = 0; i < merchants.size(); ++i) {
    if (i > 0) json += ',';
    json += '"' + merchants[i] + "\":\"" + kCategories[i % std::size(kCategories)] + '"';
  }
  return json + '}';
}

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Semicolons, decimal commas and day-first dates, as European banks write
// them; every row differs in its amount, so none repeats another.
std::string bankFile(const std::vector<std::string>& merchants, std::mt19937& random) {
  std::string text = "Data;Descrizione;Importo;Valuta;Conto (account);Categoria\n";
  text.reserve(static_cast<std::size_t>(kRows) * 80);
  for (int i = 0; i < kRows; ++i) {
    const long cents = (static_cast<long>(i) * 7919) % 10'000'000 + 1;
    const bool income = random() % 5 == 0;
    text += twoDigits(1 + static_cast<int>(random() % 28)) + "/" + twoDigits(1 + static_cast<int>(random() % 12)) +
            "/" + std::to_string(2023 + static_cast<int>(random() % 2)) + ";";
    text += "POS " + merchants[random() % merchants.size()] + ";";
    text += std::string(income ? "" : "-") + std::to_string(cents / 100) + "," + twoDigits(cents % 100) + ";EUR;";
    text += "Conto " + twoDigits(i % kAccounts + 1) + ";";
    if (i % 2 == 0) text += kCategories[random() % std::size(kCategories)];
    text += '\n';
  }
  return text;
}

// A row of the bank file as a bare reader types it.
struct BareTypedRow {
  int year = 0, month = 0, day = 0;
  double amount = 0;
  std::string_view description, currency, account, category;
};

int bareNumber(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// "-12,34" as -12.34.
double bareAmount(std::string_view text) {
  char digits[32];
  const std::size_t size = std::min(text.size(), sizeof digits);
  std::copy_n(text.data(), size, digits);
  std::replace(digits, digits + size, ',', '.');
  double value = 0;
  std::from_chars(digits, digits + size, value);
  return value;
}

// The first half of the floor: the file's rows split at ";" and line ends
// (it holds no quotes) and typed, "dd/MM/yyyy" dates and decimal commas.
std::vector<BareTypedRow> bareTypedRows(std::string_view file) {
  std::vector<BareTypedRow> rows;
  rows.reserve(static_cast<std::size_t>(kRows));
  std::size_t lineStart = file.find('\n') + 1;
  while (lineStart < file.size()) {
    const std::size_t lineEnd = std::min(file.find('\n', lineStart), file.size());
    const std::string_view line = file.substr(lineStart, lineEnd - lineStart);
    std::string_view cells[6];
    std::size_t cellStart = 0;
    for (int c = 0; c < 6; ++c) {
      const std::size_t cellEnd = std::min(line.find(';', cellStart), line.size());
      cells[c] = line.substr(cellStart, cellEnd - cellStart);
      cellStart = cellEnd + 1;
    }
    rows.push_back({bareNumber(cells[0].substr(6, 4)), bareNumber(cells[0].substr(3, 2)),
                    bareNumber(cells[0].substr(0, 2)), bareAmount(cells[2]), cells[1], cells[3], cells[4], cells[5]});
    lineStart = lineEnd + 1;
  }
  return rows;
}

// The wall milliseconds of the bare reader's pass over the file.
double timeBareRead(const std::string& file) {
  const auto start = Steady::now();
  const auto rows = bareTypedRows(file);
  const double elapsed = milliseconds(Steady::now() - start);
  if (rows.size() != static_cast<std::size_t>(kRows) || rows.back().year < 2023)
    throw std::runtime_error("The bare reader read the file wrong");
  return elapsed;
}

// The outcome of a task as the app takes it: on the main loop, moved out
// (waiting for a task would copy the value).
template <class T>
T settle(const Task<T>& task) {
  std::optional<T> value;
  std::exception_ptr error;
  task.then([&](T settled) { value = std::move(settled); }, [&](std::exception_ptr failed) { error = failed; });
  while (!value && !error) Glib::MainContext::get_default()->iteration(true);
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

struct ImportTimes {
  double firstParse = 0;
  double firstImport = 0;  // parse and write
  double firstImportCpu = 0;
  double againAllDuplicates = 0;
};

ImportTimes timeImports(const std::string& file) {
  ImportTimes times;
  const double cpuStart = processCpuMilliseconds();
  auto start = Steady::now();
  auto first = settle(csv_import::parseCSV(file));
  times.firstParse = milliseconds(Steady::now() - start);
  if (first.importedCount != kRows || first.accountsCreated != kAccounts)
    throw std::runtime_error("The first import read " + std::to_string(first.importedCount) + " rows");
  settle(csv_import::saveImport(std::move(first)));
  times.firstImport = milliseconds(Steady::now() - start);
  times.firstImportCpu = processCpuMilliseconds() - cpuStart;

  start = Steady::now();
  auto again = settle(csv_import::parseCSV(file));
  if (again.duplicateCount != kRows) throw std::runtime_error("The second import found new rows");
  settle(csv_import::saveImport(std::move(again)));
  times.againAllDuplicates = milliseconds(Steady::now() - start);
  return times;
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3* openBare(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("Cannot open " + file.string());
  return db;
}

// One stored row: its values in column order, each kept as SQLite gave it.
struct BareValue {
  int type = SQLITE_NULL;
  double real = 0;
  sqlite3_int64 integer = 0;
  std::string text;
};
using BareRow = std::vector<BareValue>;

std::vector<BareRow> readTransactionRows(const std::filesystem::path& file, std::vector<std::string>& columns) {
  sqlite3* db = openBare(file);
  sqlite3_stmt* select = nullptr;
  check(db, sqlite3_prepare_v2(db, "SELECT * FROM transactions", -1, &select, nullptr));
  columns.clear();
  for (int c = 0; c < sqlite3_column_count(select); ++c) columns.emplace_back(sqlite3_column_name(select, c));
  std::vector<BareRow> rows;
  while (sqlite3_step(select) == SQLITE_ROW) {
    BareRow row(columns.size());
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
      BareValue& value = row[static_cast<std::size_t>(c)];
      value.type = sqlite3_column_type(select, c);
      if (value.type == SQLITE_INTEGER) value.integer = sqlite3_column_int64(select, c);
      if (value.type == SQLITE_FLOAT) value.real = sqlite3_column_double(select, c);
      if (value.type == SQLITE_TEXT)
        value.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                          static_cast<std::size_t>(sqlite3_column_bytes(select, c)));
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

void bind(sqlite3_stmt* insert, int index, const BareValue& value) {
  switch (value.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(insert, index, value.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(insert, index, value.real); break;
    case SQLITE_TEXT:
      sqlite3_bind_text(insert, index, value.text.data(), static_cast<int>(value.text.size()), SQLITE_STATIC);
      break;
    default: sqlite3_bind_null(insert, index);
  }
}

struct Elapsed {
  double wall = 0;
  double processor = 0;
};

// The floor: the same rows into an empty store of the same schema.
Elapsed timeBareInsert(const std::filesystem::path& file, const std::vector<std::string>& columns,
                      const std::vector<BareRow>& rows) {
  sqlite3* db = openBare(file);
  std::string sql = "INSERT INTO transactions(";
  std::string marks;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    sql += (c ? "," : "") + columns[c];
    marks += c ? ",?" : "?";
  }
  sql += ") VALUES (" + marks + ")";
  const double cpuStart = processCpuMilliseconds();
  const auto start = Steady::now();
  sqlite3_stmt* insert = nullptr;
  check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr));
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) bind(insert, static_cast<int>(c) + 1, row[c]);
    check(db, sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  const Elapsed elapsed{milliseconds(Steady::now() - start), processCpuMilliseconds() - cpuStart};
  sqlite3_close(db);
  return elapsed;
}

// A fresh store made by the app, closed again, with the rules stored.
std::filesystem::path freshStore(const std::string& rules) {
  DatabaseService::resetDatabaseForTesting();
  AppStorage::resetForTesting();
  AppStorage::init().wait();
  AppStorage::setString(preference_keys::kUserCategorizationRules, rules).wait();
  DatabaseService::database().run([](SqlSession& session) { session.query("SELECT 1"); }).wait();
  return applicationSupportDirectory() / kDatabaseFileName;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Glib::init();
  MainLoop::install();
  std::mt19937 random(2024);
  const auto merchants = merchantNames(random, kRules);
  const std::string rules = rulesDocument(merchants);
  const std::string file = bankFile(merchants, random);
  std::printf("bank file: %d rows, %d accounts, %.1f MB; %d stored rules\n", kRows, kAccounts,
              static_cast<double>(file.size()) / 1e6, kRules);

  std::optional<double> bestFirst, bestAgain, bestFloor, bestInsert;
  // Each round's import over the floor measured right after it: a pair
  // that drift on a shared machine stretches alike.
  std::vector<double> roundRatios;
  const auto keepBest = [](std::optional<double>& best, double value) { best = std::min(best.value_or(value), value); };
  for (int round = 0; round < kRounds; ++round) {
    double firstImport = 0, againAllDuplicates = 0;
    std::filesystem::path imported;
    std::vector<std::string> columns;
    std::vector<BareRow> rows;
    {
      testkit::TempDataHome home;
      imported = freshStore(rules);
      const ImportTimes times = timeImports(file);
      DatabaseService::resetDatabaseForTesting();
      rows = readTransactionRows(imported, columns);
      firstImport = times.firstImport;
      againAllDuplicates = times.againAllDuplicates;
      keepBest(bestFirst, times.firstImport);
      keepBest(bestAgain, times.againAllDuplicates);
      std::printf("round %d: import %.1f ms (parse %.1f; processor %.1f), same file again %.1f ms", round + 1,
                  times.firstImport, times.firstParse, times.firstImportCpu, times.againAllDuplicates);
    }
    {
      testkit::TempDataHome home;
      const auto empty = freshStore(rules);
      DatabaseService::resetDatabaseForTesting();
      const double bareRead = timeBareRead(file);
      const Elapsed insert = timeBareInsert(empty, columns, rows);
      const double floor = bareRead + insert.wall;
      keepBest(bestInsert, insert.wall);
      keepBest(bestFloor, floor);
      roundRatios.push_back(firstImport / floor);
      std::printf(", floor %.1f ms (bare read %.1f, bare C API insert %.1f, processor %.1f); ratios %.2fx and %.2fx\n",
                  floor, bareRead, insert.wall, insert.processor, firstImport / floor, againAllDuplicates / floor);
    }
  }
  AppStorage::resetForTesting();
  std::printf("best of %d: floor of %d rows %.1f ms (bare C API insert alone %.1f ms)\n", kRounds, kRows,
              *bestFloor, *bestInsert);
  std::printf("  parse + saveImport into an empty store %.1f ms, %.2fx the floor (bar 2x)%s; %.2fx the insert alone\n",
              *bestFirst, *bestFirst / *bestFloor, *bestFirst > 2 * *bestFloor ? "  OVER" : "",
              *bestFirst / *bestInsert);
  std::sort(roundRatios.begin(), roundRatios.end());
  std::printf("  median of the rounds' own ratios %.2fx (from %.2fx to %.2fx; bar 2x)\n",
              roundRatios[roundRatios.size() / 2], roundRatios.front(), roundRatios.back());
  std::printf("  the same file again, all duplicates   %.1f ms, %.2fx the floor (bar 1x)\n", *bestAgain,
              *bestAgain / *bestFloor);
}
