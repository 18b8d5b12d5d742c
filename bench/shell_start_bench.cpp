// Times the real program (a copy of the host beside the real application
// library) from process start to the map of its window, which the host shows
// on the shell's first frame, side by side with a bare gtkmm window of the
// same size: a fresh data home with the local backend answering (the first
// start waits for the anonymous sign-in), the same home again (stored
// session), a fresh home with the backend refusing connections, and a store
// of 100,000 transactions, and the reports' benchmark store (100,000
// transactions in twenty accounts, 200 holdings with ten years of monthly
// snapshots); for that store also the wait from the map to the first frame
// painted in the window (X damage events), during which the window shows
// nothing of the page; then the resident memory of the program with the
// one-account store open. No run reaches beyond this machine: the market and
// update hosts point at a port where nothing listens.
// bench/run_shell_start_bench runs it under an X server of its own.
//
// Usage: shell_start_bench [runs]   (default 5)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_size.h"
#include "bench/painted_frames.h"
#include "bench/report_benchmark_store.h"
#include "app/models/account.h"
#include "app/models/transaction.h"
#include "app/services/ledger/database_service.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"
#include "start_to_map_timing.h"

// Last: Xlib defines macros (such as Success) that the headers above use as names.
#include <X11/Xlib.h>


namespace {

using namespace vandrelle;
constexpr int kDeadlineMs = 30000;
const int kStoreSize = bench::sizeFor(100'000, 2000);
constexpr char kApplicationId[] = "app.vandrelle.Vandrelle";

std::filesystem::path here() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// One start of `program` with XDG_DATA_HOME at `dataHome`: milliseconds to
// the map; `whileShown` runs with the program's id and its window before it
// is ended.
std::optional<double> timeOneStart(Display* display, const std::string& program, const std::string& dataHome,
                                   const std::function<void(pid_t, Window)>& whileShown = {}) {
  testkit::ScopedEnvironmentVariable home("XDG_DATA_HOME", dataHome);
  // The update check and the market look-ups stay on this machine: a port where nothing listens.
  std::vector<std::unique_ptr<testkit::ScopedEnvironmentVariable>> nowhere;
  for (const char* host : {"VANDRELLE_UPDATE_HOST", "VANDRELLE_FRANKFURTER_HOST", "VANDRELLE_COINGECKO_HOST",
                           "VANDRELLE_STOOQ_HOST", "VANDRELLE_YAHOO_HOST"})
    nowhere.push_back(std::make_unique<testkit::ScopedEnvironmentVariable>(host, "http://127.0.0.1:9"));
  return bench::timeStartToMap(display, program, kDeadlineMs, whileShown);
}

// The reports' benchmark store in the store of `dataHome`.
void fillReportStore(const std::filesystem::path& dataHome) {
  testkit::ScopedEnvironmentVariable home("XDG_DATA_HOME", dataHome.string());
  setApplicationId(kApplicationId);
  bench::storeReportBenchmarkData();
  DatabaseService::resetDatabaseForTesting();
}

// Milliseconds from just after the map of `window` to the first frame the
// program paints in it.
double mapToFirstFrame(Window window) {
  bench::PaintedFrames frames(window);
  const long mapped = frames.serverTime();
  // The server clears the window as it maps it, within the same millisecond.
  const long first = frames.firstFrameFrom(mapped + 1, kDeadlineMs);
  return first < 0 ? -1 : static_cast<double>(first - mapped);
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Fills the store of `dataHome` with kStoreSize transactions on one account.
void fillStore(const std::filesystem::path& dataHome) {
  testkit::ScopedEnvironmentVariable home("XDG_DATA_HOME", dataHome.string());
  setApplicationId(kApplicationId);
  DatabaseService::insertAccount(Account({.id = "account-1", .name = "Checking", .type = "checking",
                                          .balance = 0, .currency = "EUR"}))
      .wait();
  std::vector<Transaction> rows;
  rows.reserve(kStoreSize);
  for (int i = 0; i < kStoreSize; ++i)
    rows.push_back(Transaction({.id = "t-" + std::to_string(i),
                                .accountId = "account-1",
                                .amount = 1.0 + i % 500,
                                .date = localDate(2015, 1, 1) + std::chrono::hours(i),
                                .description = "Payment " + std::to_string(i),
                                .category = i % 4 ? "Groceries" : "Salary",
                                .isIncome = i % 4 == 0,
                                .currency = "EUR"}));
  DatabaseService::insertTransactions(std::move(rows)).wait();
  DatabaseService::resetDatabaseForTesting();
}

std::unique_ptr<devbackend::DevBackendServer> startBackend(const std::filesystem::path& folder) {
  auto server = std::make_unique<devbackend::DevBackendServer>(devbackend::DevBackendOptions{
      .port = VANDRELLE_DEVBACKEND_PORT,
      .dataFile = folder / "devbackend.db",
      .anonKey = VANDRELLE_DEVBACKEND_ANON_KEY,
      .jwtSecret = VANDRELLE_DEVBACKEND_JWT_SECRET});
  server->start();
  return server;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "No X display: run through bench/run_shell_start_bench\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  MainLoop::install();
  const std::string program = (here() / "vandrelle").string();
  const std::string bare = (here() / "bare_gtkmm_window").string();
  testkit::TempDirectory folder;

  auto measure = [&](const char* label, const std::function<std::string(int)>& homeOfRun, const std::string& binary,
                     const std::function<void(pid_t, Window)>& whileShown = {}) -> double {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
      const auto time = timeOneStart(display, binary, homeOfRun(i), whileShown);
      if (!time) {
        std::fprintf(stderr, "%s: the window was not mapped within %d ms\n", label, kDeadlineMs);
        std::exit(1);
      }
      times.push_back(*time);
    }
    const double figure = median(times);
    std::printf("  %-52s median %8.1f ms (min %.1f, max %.1f)\n", label, figure,
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
    return figure;
  };
  auto freshHome = [&](const char* prefix) {
    return [&folder, prefix](int run) {
      const auto home = folder.path() / (std::string(prefix) + std::to_string(run));
      std::filesystem::create_directories(home);
      return home.string();
    };
  };

  std::printf("process start to first frame (window map), %d runs each\n", runs);
  const double floor = measure("bare gtkmm window 1280x720", freshHome("bare-"), bare);
  double refused = 0, fresh = 0, stored = 0, large = 0, reports = 0;
  {
    refused = measure("fresh data home, backend refusing connections", freshHome("refused-"), program);
  }
  {
    auto backend = startBackend(folder.path());
    fresh = measure("fresh data home, local backend (anonymous sign-in)", freshHome("fresh-"), program);
    stored = measure("stored session, local backend", [&](int) { return (folder.path() / "fresh-0").string(); },
                     program);
    const auto storeHome = folder.path() / "store";
    fillStore(storeHome);
    timeOneStart(display, program, storeHome.string());  // signs in once, so the runs have a stored session
    large = measure("store of 100,000 transactions, stored session", [&](int) { return storeHome.string(); },
                    program);
    const auto reportHome = folder.path() / "report-store";
    fillReportStore(reportHome);
    timeOneStart(display, program, reportHome.string());  // signs in once, as above
    std::vector<double> blank;
    reports = measure("reports' benchmark store, stored session", [&](int) { return reportHome.string(); }, program,
                      [&](pid_t, Window window) { blank.push_back(mapToFirstFrame(window)); });
    std::printf("  %-52s median %8.1f ms (min %.1f, max %.1f)\n", "  the window blank from its map to its first frame",
                median(blank), *std::min_element(blank.begin(), blank.end()),
                *std::max_element(blank.begin(), blank.end()));
    long kilobytes = -1;
    timeOneStart(display, program, storeHome.string(), [&](pid_t pid, Window) {
      std::this_thread::sleep_for(std::chrono::seconds(3));  // the maintenance runs over the store meanwhile
      kilobytes = residentKilobytes(pid);
    });
    std::printf("  resident memory with the 100,000-transaction store open: %.1f MB (bar 150 MB)%s\n",
                kilobytes / 1024.0, kilobytes / 1024.0 > 150 ? "  OVER" : "");
  }
  auto ratio = [&](const char* label, double figure, double bar) {
    std::printf("  %-52s %5.2fx of the bare window (bar %.1fx)%s\n", label, figure / floor, bar,
                figure / floor > bar ? "  OVER" : "");
  };
  ratio("fresh data home", fresh, 1.5);
  ratio("stored session", stored, 1.5);
  ratio("backend refusing connections", refused, 1.5);
  ratio("store of 100,000 transactions", large, 2.5);
  ratio("reports' benchmark store", reports, 1.5);
  XCloseDisplay(display);
  return 0;
}
