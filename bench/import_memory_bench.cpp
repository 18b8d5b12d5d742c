// The memory of the two CSV importers and of a backup restore, each run on
// generated files of 10 MB and 100 MB: a bank transactions file, a holdings
// file (one row per holding and month) and a backup document exported by the
// app itself. Each case runs in a child process of its own (this program
// again, with the case and the file as arguments), which opens an empty store,
// notes its resident size at rest, reads the file from disk as the app does,
// imports it and reports its peak resident size (getrusage) and its peak of
// anonymous memory (sampled), which leaves out the store file that SQLite
// maps for reads. Printed: the file's size, each peak over its size at rest,
// and their ratios beside the bar of 3x the file's size.
//
//   build/bench/import_memory_bench

#include <sys/resource.h>
#include <unistd.h>

#include <glibmm/init.h>
#include <glibmm/main.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/services/app_storage.h"
#include "app/services/data_exchange/csv_import.h"
#include "app/services/data_exchange/store_safety_copy.h"
#include "app/services/ledger/database_service.h"
#include "bench/bench_size.h"
#include "bench/merchant_names.h"
#include "platform/async/main_loop.h"
#include "platform/files/text_file.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;

constexpr double kMegabyte = 1024.0 * 1024.0;
// Below the importers' bound of rows in one file: a larger file gets longer
// descriptions and names instead of more rows.
constexpr std::size_t kMostRows = 190'000;

// Text that lengthens each row of a file of `bytes` whose rows would be
// `rowBytes` long, so that it stays within kMostRows.
std::string widening(std::size_t bytes, std::size_t rowBytes) {
  const std::size_t wanted = bytes / kMostRows;
  return wanted > rowBytes ? " " + std::string(wanted - rowBytes, 'x') : "";
}

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Semicolons, decimal commas and day-first dates over 20 accounts, half the
// rows with a category cell; every row's amount differs, so none repeats.
std::string bankFile(std::size_t bytes) {
  static const char* const categories[] = {"Groceries", "Shopping", "Health", "Travel", "Salary"};
  std::mt19937 random(2024);
  const auto merchants = bench::merchantNames(random, 2000);
  const std::string memo = widening(bytes, 55);
  std::string text = "Data;Descrizione;Importo;Valuta;Conto (account);Categoria\n";
  text.reserve(bytes + 200);
  for (long i = 0; text.size() < bytes; ++i) {
    const long cents = (i * 7919) % 100'000'000 + 1;
    text += twoDigits(1 + static_cast<int>(random() % 28)) + "/" + twoDigits(1 + static_cast<int>(random() % 12)) +
            "/" + std::to_string(2023 + static_cast<int>(random() % 2)) + ";POS " +
            merchants[random() % merchants.size()] + memo + ";" + (random() % 5 == 0 ? "" : "-") +
            std::to_string(cents / 100) + "," + twoDigits(static_cast<int>(cents % 100)) + ";EUR;Conto " +
            twoDigits(static_cast<int>(i % 20) + 1) + ";" + (i % 2 == 0 ? categories[random() % 5] : "") + "\n";
  }
  return text;
}

// The holdings export layout: ten years of months for as many holdings, in
// 20 accounts, as the size needs.
std::string holdingsFile(std::size_t bytes) {
  std::string text =
      "Date,Ticker,Name,Asset Class,Units,Price,Market Value,Currency,Appreciation Rate,"
      "Appreciation Rate Period,Account,Account Type,Source\n";
  text.reserve(bytes + 200);
  const std::string memo = widening(bytes, 100);
  for (int holding = 0; text.size() < bytes; ++holding) {
    const std::string ticker = "T" + std::to_string(100000 + holding);
    const std::string account = "Broker " + std::to_string(holding % 20);
    for (int month = 0; month < 120; ++month) {
      const std::string units = std::to_string(10 + month / 12);
      const std::string price = std::to_string(50 + holding % 500) + "." + twoDigits(month % 100);
      text += std::to_string(2015 + month / 12) + "-" + twoDigits(month % 12 + 1) + "," + ticker + ",Share " +
              ticker + memo + ",stocks," + units + "," + price + ",0,EUR,0,annual," + account + ",broker," +
              (month % 3 == 0 ? "manual" : "auto") + "\n";
    }
  }
  return text;
}

// The outcome of a task as the app takes it: on the main loop, with no other
// handle on the task, so the value is moved out and never copied.
template <class T>
T settle(Task<T>&& task) {
  std::optional<T> value;
  std::exception_ptr error;
  {
    const Task<T> released = std::move(task);
    released.then([&](T settled) { value = std::move(settled); }, [&](std::exception_ptr failed) { error = failed; });
  }
  while (!value && !error) Glib::MainContext::get_default()->iteration(true);
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

void openEmptyStore() {
  DatabaseService::resetDatabaseForTesting();
  AppStorage::resetForTesting();
  AppStorage::init().wait();
  DatabaseService::database().run([](SqlSession& session) { session.query("SELECT 1"); }).wait();
}

// A backup document of the size asked for, exported from a store that holds
// the transactions of a bank file; its rows are scaled from a small probe.
std::string backupDocument(std::size_t bytes) {
  const auto exportOf = [](const std::string& bank) {
    testkit::TempDataHome home;
    openEmptyStore();
    settle(csv_import::saveImport(settle(csv_import::parseCSV(bank))));
    std::string document = settle(DatabaseService::exportToJson());
    DatabaseService::resetDatabaseForTesting();
    AppStorage::resetForTesting();
    return document;
  };
  const std::size_t probeBytes = 200'000;
  const double growth = static_cast<double>(exportOf(bankFile(probeBytes)).size()) / probeBytes;
  return exportOf(bankFile(static_cast<std::size_t>(static_cast<double>(bytes) / growth)));
}

struct Resident {
  long total = 0;      // kilobytes
  long anonymous = 0;  // of them, not backed by a file
};

Resident resident() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, total = 0, shared = 0;
  statm >> pages >> total >> shared;
  const long page = ::sysconf(_SC_PAGESIZE) / 1024;
  return {total * page, (total - shared) * page};
}

// The most anonymous memory seen, sampled every millisecond by a thread of
// its own: getrusage's peak also counts the pages of the store file that
// SQLite maps for its reads, which the system may drop at any time.
class AnonymousPeak {
 public:
  AnonymousPeak()
      : sampler_([this](std::stop_token stop) {
          while (!stop.stop_requested()) {
            peak_ = std::max(peak_.load(), resident().anonymous);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  long kilobytes() const { return std::max(peak_.load(), resident().anonymous); }

 private:
  std::atomic<long> peak_{0};
  std::jthread sampler_;
};

long peakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The child: one import of one file into an empty store; prints the size at
// rest and the peak, in kilobytes.
int runCase(const std::string& name, const std::filesystem::path& file) {
  testkit::TempDataHome home;
  openEmptyStore();
  const Resident resting = resident();
  const AnonymousPeak anonymous;
  std::string text = readTextFileBlocking(file);
  if (name == "transactions") {
    auto read = settle(csv_import::parseCSV(std::move(text)));
    if (read.importedCount == 0) throw std::runtime_error("the transactions file imported nothing");
    settle(csv_import::saveImport(std::move(read)));
  } else if (name == "holdings") {
    if (settle(csv_import::parseHoldingsCSV(std::move(text))).holdingsCreated == 0)
      throw std::runtime_error("the holdings file imported nothing");
  } else {
    settle(restoreBackupDocument(std::move(text)));
  }
  std::printf("%ld %ld %ld %ld\n", resting.total, peakKilobytes(), resting.anonymous, anonymous.kilobytes());
  DatabaseService::resetDatabaseForTesting();
  AppStorage::resetForTesting();
  return 0;
}

std::filesystem::path ownProgram() { return std::filesystem::read_symlink("/proc/self/exe"); }

void measure(const std::string& name, const std::filesystem::path& file) {
  const std::string command = "'" + ownProgram().string() + "' " + name + " '" + file.string() + "'";
  FILE* child = ::popen(command.c_str(), "r");
  if (!child) throw std::runtime_error("cannot start " + command);
  long resting = 0, peak = 0, restingAnonymous = 0, peakAnonymous = 0;
  const bool read = std::fscanf(child, "%ld %ld %ld %ld", &resting, &peak, &restingAnonymous, &peakAnonymous) == 4;
  if (::pclose(child) != 0 || !read) throw std::runtime_error("the " + name + " case failed");
  const double fileMb = static_cast<double>(std::filesystem::file_size(file)) / kMegabyte;
  const double overMb = static_cast<double>(peak - resting) / 1024.0;
  const double anonymousMb = static_cast<double>(peakAnonymous - restingAnonymous) / 1024.0;
  std::printf(
      "%-13s file %6.1f MB  peak over rest: resident %7.1f MB = %5.2fx the file, anonymous %7.1f MB = %5.2fx "
      "(bar 3x)  [rest %.1f MB]\n",
      name.c_str(), fileMb, overMb, overMb / fileMb, anonymousMb, anonymousMb / fileMb,
      static_cast<double>(resting) / 1024.0);
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Glib::init();
  MainLoop::install();
  if (argc == 3) return runCase(argv[1], argv[2]);

  const std::vector<std::size_t> sizes =
      bench::checkRun() ? std::vector<std::size_t>{200'000} : std::vector<std::size_t>{10'000'000, 100'000'000};
  testkit::TempDirectory folder;
  for (const std::size_t bytes : sizes) {
    const auto bank = folder.path() / "transactions.csv";
    const auto holdings = folder.path() / "holdings.csv";
    const auto backup = folder.path() / "backup.json";
    writeFile(bank, bankFile(bytes));
    writeFile(holdings, holdingsFile(bytes));
    writeFile(backup, backupDocument(bytes));
    measure("transactions", bank);
    measure("holdings", holdings);
    measure("restore", backup);
  }
}
