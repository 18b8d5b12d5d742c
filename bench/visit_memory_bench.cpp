// The resident memory of the whole application under Xvfb, beside a bare
// window's, on the reports' benchmark store at 10,000, 100,000 and
// 1,000,000 transactions (40 % in one account). Each size runs in a process
// of its own, after another process filled its store:
// - at start: the application started as the program starts it (its start-up
//   steps, a local backend that signs it in, the sync loop and the
//   maintenance), home shown with its recent rows, the sync and the
//   maintenance settled (bar 100 MiB at 100,000; 1.5 times that at a million);
// - after the visit: the Transactions tab with its rows, one transaction
//   added and listed, the net-worth page, the largest account's page with its
//   first rows (bar 150 MiB at 100,000; 1.5 times that at a million);
// and the highest resident memory of the run. Beside them, how long the tab
// and the account page took to show their first rows (the account page
// opened once the net-worth page has settled), and the floor of each: the
// bare SQL query of their first 60 rows on the same file, the account's by
// its fastest plan (walking the dates).
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- build/bench/visit_memory_bench [size...]

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "app/providers/providers.h"
#include "app/root_scope.h"
#include "app/screens/budgeting/transaction_list_section.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/ledger/database_service.h"
#include "app/shell/shell_background_work.h"
#include "app/start_up/application_start.h"
#include "app/start_up/start_up.h"
#include "bench/bench_size.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;
using testkit::pumpUntil;

constexpr auto kDeadline = std::chrono::seconds(300);
constexpr int kFirstRows = 60;
// What starts the line of a child's figures, among whatever else it prints.
constexpr char kResult[] = "FIGURES";

struct Resident {
  double now = 0;        // MiB
  double peak = 0;       // MiB
  double fileBacked = 0;  // MiB of `now`: libraries, fonts and mapped files
};

Resident residentMemory() {
  std::ifstream status("/proc/self/status");
  Resident resident;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) resident.now = std::stod(line.substr(6)) / 1024.0;
    if (line.rfind("VmHWM:", 0) == 0) resident.peak = std::stod(line.substr(6)) / 1024.0;
    if (line.rfind("RssFile:", 0) == 0) resident.fileBacked = std::stod(line.substr(8)) / 1024.0;
  }
  return resident;
}

double millisecondsSince(Stopwatch::time_point start) {
  return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

// A child process running this program with `arguments`; its exit status.
int runChild(const std::vector<std::string>& arguments) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    static std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    argv.push_back(self.data());
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(self.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// --- the children -----------------------------------------------------------

int fillStore(const std::string& dataHome) {
  testkit::ScopedEnvironmentVariable home("XDG_DATA_HOME", dataHome);
  MainLoop::install();
  bench::storeReportBenchmarkData();
  DatabaseService::close();
  return 0;
}

bool showingInside(Gtk::Widget& root, const std::string& container, const std::string& row) {
  auto* holder = WidgetFinder::findByName(root, container);
  if (!holder || !WidgetFinder::isShowing(*holder)) return false;
  for (auto* widget : WidgetFinder::findAllByName(*holder, row))
    if (WidgetFinder::isShowing(*widget)) return true;
  return false;
}

// Milliseconds from `change` to a painted frame showing a `row` inside
// `container`, or -1 when none came.
double timeToRows(Gtk::Window& window, const std::function<void()>& change, const std::string& container,
                  const std::string& row) {
  const auto start = Stopwatch::now();
  change();
  if (!pumpUntil([&] { return showingInside(window, container, row); }, kDeadline)) return -1;
  bench::waitForPaintedFrame(window);
  return millisecondsSince(start);
}

// Whether the first sync run ended (within two minutes); then the
// maintenance of the start is given time to end too.
bool settle() {
  const bool synced = pumpUntil([] {
    const auto& status = SyncService::status();
    return !status.isSyncing && (status.lastSyncAt || status.lastError);
  }, std::chrono::seconds(120));
  testkit::pumpFor(std::chrono::seconds(3));
  return synced;
}

std::size_t listedRows(Gtk::Window& window) {
  auto* section = dynamic_cast<TransactionListSection*>(WidgetFinder::findByName(window, "transaction_list_section"));
  return section ? section->rows().size() : 0;
}

int visit(const std::string& dataHome, const std::string& backendUrl) {
  testkit::ScopedEnvironmentVariable dataFolder("XDG_DATA_HOME", dataHome);
  // Nothing reaches the network: every market lookup fails at once.
  testkit::ScopedEnvironmentVariable rates("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  testkit::ScopedEnvironmentVariable yahoo("VANDRELLE_YAHOO_HOST", "http://127.0.0.1:9");
  testkit::ScopedEnvironmentVariable stooq("VANDRELLE_STOOQ_HOST", "http://127.0.0.1:9");
  testkit::ScopedEnvironmentVariable coins("VANDRELLE_COINGECKO_HOST", "http://127.0.0.1:9");
  testkit::ScopedEnvironmentVariable update("VANDRELLE_UPDATE_HOST", "http://127.0.0.1:9");
  if (!bench::startGtkBench("visit_memory_bench")) return 2;
  Gtk::Window window;
  window.set_default_size(1280, 1000);
  window.show();
  startApplication(window, applicationStartUpSteps({backendUrl, VANDRELLE_DEVBACKEND_ANON_KEY}),
                   applicationShellBackgroundWork());
  const double homeRows = timeToRows(window, [] {}, "recent_list", "transaction_tile");
  const bool synced = settle();
  const auto atStart = residentMemory();

  auto& container = dynamic_cast<RootScope&>(*window.get_child()).container();
  const double tab = timeToRows(window, [&] {
    budgetingTabProvider.notifierIn(container).setState(2);
    currentIndexProvider.notifierIn(container).setState(1);
  }, "transaction_list", "transaction_tile");
  const auto before = listedRows(window);
  DatabaseService::insertTransaction(Transaction({.id = "visit-add", .accountId = "account-0", .amount = 12.5,
                                                  .date = Clock::now(), .description = "Added on the visit",
                                                  .category = "Groceries", .currency = "EUR"}));
  pumpUntil([&] { return listedRows(window) > before; }, kDeadline);
  timeToRows(window, [&] { currentIndexProvider.notifierIn(container).setState(2); }, "accounts_tab", "account_tile");
  testkit::pumpFor(std::chrono::seconds(2));  // the page's charts read what they show, as a reader looks at them
  const double account = timeToRows(window, [&] {
    selectedAccountIdProvider.notifierIn(container).setState(std::string("account-0"));
    currentIndexProvider.notifierIn(container).setState(3);
  }, "transaction_rows", "transaction_tile");
  testkit::pumpFor(std::chrono::seconds(3));
  const auto afterVisit = residentMemory();
  std::printf("%s %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %d\n", kResult, atStart.now, afterVisit.now, afterVisit.peak,
              homeRows, tab, account, atStart.fileBacked, afterVisit.fileBacked, synced ? 1 : 0);
  std::fflush(stdout);
  std::_Exit(0);  // the figures are out; the store's and the shell's clean-up are not measured
}

int bareWindow() {
  if (!bench::startGtkBench("visit_memory_bench")) return 2;
  Gtk::Window window;
  window.set_default_size(1280, 1000);
  window.add(*Gtk::manage(new Gtk::Label("bare")));
  window.show_all();
  bench::waitForPaintedFrame(window);
  testkit::pumpFor(std::chrono::seconds(1));
  std::printf("%s %.1f\n", kResult, residentMemory().now);
  return 0;
}

// --- the parent ---------------------------------------------------------------

// The bare query of a list's first rows on the store file, in milliseconds.
double firstRowsFloor(const std::filesystem::path& file, const std::string& where) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const auto sql = "SELECT * FROM transactions WHERE " + where + " ORDER BY date DESC LIMIT " +
                   std::to_string(kFirstRows);
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = Stopwatch::now();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(statement); ++column) sqlite3_column_text(statement, column);
    }
    sqlite3_finalize(statement);
    best = std::min(best, millisecondsSince(start));
  }
  sqlite3_close(db);
  return best;
}

std::vector<double> resultOf(const std::vector<std::string>& arguments) {
  const auto output = std::filesystem::temp_directory_path() / ("visit_memory_" + std::to_string(getpid()));
  std::vector<std::string> withOutput = arguments;
  withOutput.push_back(output.string());
  std::vector<double> values;
  if (runChild(withOutput) != 0) return values;
  std::ifstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(kResult, 0) != 0) continue;
    std::istringstream figures(line.substr(sizeof kResult));
    for (double value; figures >> value;) values.push_back(value);
  }
  std::filesystem::remove(output);
  return values;
}

std::string recentWindowCondition() {
  const auto now = Clock::now();
  const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(now));
  const auto first = std::chrono::year_month(today.year(), today.month()) - std::chrono::months(5);
  char from[32];
  std::snprintf(from, sizeof from, "%04d-%02u-01T00:00:00.000", static_cast<int>(first.year()),
                static_cast<unsigned>(first.month()));
  return std::string("date >= '") + from + "'";
}

void measureSize(int transactions, const std::string& backendUrl, double bare, bool check) {
  testkit::TempDirectory folder;
  setenv("VANDRELLE_BENCH_TRANSACTIONS", std::to_string(transactions).c_str(), 1);
  if (runChild({"--fill", folder.path().string()}) != 0) {
    std::printf("  %d transactions: the store could not be filled\n", transactions);
    return;
  }
  const auto figures = resultOf({"--visit", folder.path().string(), backendUrl});
  if (figures.size() != 9) {
    std::printf("  %d transactions: the visit did not finish\n", transactions);
    return;
  }
  const double scale = transactions >= 1'000'000 ? 1.5 : 1.0;
  const bool barred = transactions >= 100'000 || check;
  auto over = [&](double value, double bar) { return barred && value > bar * scale ? "  OVER" : ""; };
  std::printf("  %7d transactions  start %6.1f MiB%s  after the visit %6.1f MiB%s  peak %6.1f MiB  (bare window %.1f)\n",
              transactions, figures[0], over(figures[0], 100), figures[1], over(figures[1], 150), figures[2], bare);
  std::printf("      of which file-backed %.1f and %.1f MiB; the start's sync %s\n", figures[6], figures[7],
              figures[8] > 0 ? "had ended" : "was still running");
  testkit::ScopedEnvironmentVariable home("XDG_DATA_HOME", folder.path().string());
  const auto file = applicationSupportDirectory() / kDatabaseFileName;
  std::printf("      home's recent rows %7.1f ms; tab's first rows %7.1f ms (floor %.1f, bar 300)%s; "
              "largest account's first rows %7.1f ms (floor %.1f, bar 300)%s\n",
              figures[3], figures[4], firstRowsFloor(file, recentWindowCondition()),
              figures[4] > 300 && transactions >= 1'000'000 ? "  OVER" : "", figures[5],
              firstRowsFloor(file, "+account_id = 'account-0'"),
              figures[5] > 300 && transactions >= 1'000'000 ? "  OVER" : "");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // A child writes its figures to the file named last.
  auto toOutput = [&](const std::string& path) { return std::freopen(path.c_str(), "w", stdout) != nullptr; };
  if (!arguments.empty() && arguments[0] == "--fill") return fillStore(arguments[1]);
  if (arguments.size() == 4 && arguments[0] == "--visit" && toOutput(arguments[3]))
    return visit(arguments[1], arguments[2]);
  if (arguments.size() == 2 && arguments[0] == "--bare" && toOutput(arguments[1])) return bareWindow();

  // Every program compared draws without GL: with a session bus, GTK would
  // otherwise load the software GL driver, about 50 MiB more for each.
  setenv("GDK_GL", "disable", 0);
  std::vector<int> sizes;
  for (const auto& argument : arguments) sizes.push_back(std::atoi(argument.c_str()));
  if (sizes.empty()) sizes = bench::checkRun() ? std::vector<int>{2'000} : std::vector<int>{10'000, 100'000, 1'000'000};

  testkit::TempDirectory backendFolder;
  devbackend::DevBackendServer server(devbackend::DevBackendOptions{.port = 0,
                                                                    .dataFile = backendFolder.path() / "backend.db",
                                                                    .anonKey = VANDRELLE_DEVBACKEND_ANON_KEY,
                                                                    .jwtSecret = VANDRELLE_DEVBACKEND_JWT_SECRET});
  server.start();
  const std::string backendUrl = "http://127.0.0.1:" + std::to_string(server.port());

  const auto bare = resultOf({"--bare"});
  const double bareMemory = bare.empty() ? 0 : bare[0];
  std::printf("resident memory of the application (GDK_GL=%s), each size in a process of its own\n",
              std::getenv("GDK_GL") ? std::getenv("GDK_GL") : "unset");
  std::printf("  bare gtkmm window 1280x1000: %.1f MiB\n", bareMemory);
  for (int size : sizes) measureSize(size, backendUrl, bareMemory, bench::checkRun());
  return 0;
}
