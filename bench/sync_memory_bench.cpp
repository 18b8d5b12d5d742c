// The memory of sync runs on a store whose full-state document is too large
// for one request: 1,000,000 transactions in 20 accounts against the local
// backend server in the same process (its default limit of 128 MB). Two
// runs as the loop starts them: the first finds the store too large and
// copies it table by table, the second finds the copy kept table by table.
// Prints, per run, the wall time and the rise of the process's peak resident
// memory (VmHWM, reset before each run) beside the size of one list, the
// transactions, as the document would hold them, and the whole document's
// estimated size. Goal: each run's peak rise within a small multiple (3x)
// of that one list, not of the document. Price and rate hosts point at a
// closed local port.
// A timed program; ctest runs it once, small, as a check (the server then
// reads at most 400 KB, so the small store is too large for it too).
//
//   build/bench/sync_memory_bench [--transactions N] [--server-limit-bytes N]
//
// A smaller store meets a smaller server limit: its first run then writes
// the document once, is refused (413) and goes table by table.

#include <glibmm/init.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "app/database/accounts_table.h"
#include "app/database/transactions_table.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_document_size.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/full_state_lists.h"
#include "bench/bench_size.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/uuid/uuid.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

constexpr int kAccounts = 20;
constexpr char kAnonKey[] = "bench.anon.key";
constexpr auto kDeadline = std::chrono::minutes(30);
constexpr double kGoalMultiple = 3.0;

long statusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// Freed memory goes back to the system first, so that a run cannot hide
// its growth in what the set-up freed; then the peak resident set starts
// again from the current one.
void resetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

void storeLedger(int count) {
  testkit::pumpWait(DatabaseService::database().run([](SqlSession& session) {
    session.transaction([&] {
      for (int a = 0; a < kAccounts; ++a) {
        const auto id = "account-" + std::to_string(a);
        AccountsTable::instance().insert(session, DriftAccount{.id = id, .name = id, .type = "checking",
                                                               .balance = 0, .currency = "EUR",
                                                               .assetClass = "cash", .region = "global"});
      }
    });
  }), kDeadline);
  std::vector<Transaction> transactions;
  transactions.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    transactions.emplace_back(Transaction::Fields{.id = newUuid(),
                                                  .accountId = "account-" + std::to_string(i % kAccounts),
                                                  .amount = 10.0 + i % 97,
                                                  .date = localDateTime(2020, 1, 1, 12, 0) + std::chrono::hours(i % 40000),
                                                  .description = "Card payment " + std::to_string(i),
                                                  .category = i % 5 == 0 ? "Salary" : "Groceries",
                                                  .isIncome = i % 5 == 0,
                                                  .currency = "EUR",
                                                  .tags = {"bench"}});
  testkit::pumpWait(DatabaseService::insertTransactions(std::move(transactions)), kDeadline);
}

struct StoreSizes {
  std::uint64_t transactionsList;
  std::uint64_t document;
};

StoreSizes estimatedSizes() {
  return testkit::pumpWait(DatabaseService::database().run([](SqlSession& session) {
    return StoreSizes{estimateDocumentListBytes(session, full_state_lists::kTransactions,
                                                TransactionsTable::instance()),
                      estimateFullStateDocumentBytes(session)};
  }), kDeadline);
}

void measuredRun(const char* name, const StoreSizes& sizes) {
  resetPeak();
  const long before = statusKilobytes("VmRSS:");
  const auto start = Stopwatch::now();
  testkit::pumpWait(SyncService::performSync(), kDeadline);
  const double wall = std::chrono::duration<double>(Stopwatch::now() - start).count();
  const double rise = (statusKilobytes("VmHWM:") - before) * 1024.0;
  const double multiple = rise / static_cast<double>(sizes.transactionsList);
  const auto& status = SyncService::status();
  std::printf("  %-28s %7.2f s, peak rise %7.1f MB = %4.2fx the transactions list (goal %.0fx: %s)%s\n", name,
              wall, rise / 1e6, multiple, kGoalMultiple, multiple <= kGoalMultiple ? "met" : "NOT met",
              status.lastError ? (", error: " + *status.lastError).c_str() : "");
}

// The value after `name` on the command line, or `otherwise`.
long optionValue(int argc, char** argv, const char* name, long otherwise) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == name) return std::stol(argv[i + 1]);
  return otherwise;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int count = static_cast<int>(optionValue(argc, argv, "--transactions", bench::sizeFor(1000000, 2000)));
  const auto serverLimit = static_cast<std::size_t>(optionValue(
      argc, argv, "--server-limit-bytes",
      bench::checkRun() ? 400l * 1024 : static_cast<long>(devbackend::kDefaultMaxBodyBytes)));
  std::deque<testkit::ScopedEnvironmentVariable> closedHosts;
  for (const char* host : {"VANDRELLE_FRANKFURTER_HOST", "VANDRELLE_YAHOO_HOST", "VANDRELLE_STOOQ_HOST",
                           "VANDRELLE_COINGECKO_HOST"})
    closedHosts.emplace_back(host, "http://127.0.0.1:9");
  Glib::init();
  MainLoop::install();
  testkit::TempDirectory serverFolder;
  devbackend::DevBackendServer server(devbackend::DevBackendOptions{
      .port = 0,
      .dataFile = serverFolder.path() / "server.db",
      .anonKey = kAnonKey,
      .jwtSecret = "bench-secret",
      .maxBodyBytes = serverLimit});
  server.start();
  testkit::TempDataHome home;
  testkit::pumpWait(AppStorage::init());
  initializeBackendClient("http://127.0.0.1:" + std::to_string(server.port()), kAnonKey);
  testkit::pumpWait(AuthService::ensureInitialized());

  storeLedger(count);
  const auto sizes = estimatedSizes();
  std::printf("sync runs of a store too large for one request: %d transactions, %d accounts, server limit %.1f MB\n",
              count, kAccounts, serverLimit / 1e6);
  std::printf("  transactions list %.1f MB, whole document %.1f MB (estimated), resident before %.1f MB\n",
              sizes.transactionsList / 1e6, sizes.document / 1e6, statusKilobytes("VmRSS:") / 1e3);
  measuredRun("first run:", sizes);
  measuredRun("second run:", sizes);
  DatabaseService::close();
  return 0;
}
