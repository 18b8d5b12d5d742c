// The memory, bytes and time of sync runs on a store whose full-state
// document is too large for one request: 1,000,000 transactions in 20
// accounts against the local backend server in the same process (its
// default limit of 128 MB). Runs as the loop starts them: the first finds
// the store too large and copies it table by table, the second finds the
// copy kept table by table with nothing changed since, the third follows
// one changed transaction. Prints, per run, the wall and processor time
// (the server's share included), the request and answer body bytes, and
// the rise of the process's peak resident memory (VmHWM, reset before each
// run) beside the size of one list, the transactions, as the document would
// hold them, and the whole document's estimated size. Goals: each run's
// peak rise within a small multiple (3x) of that one list, not of the
// document; the run after nothing changed and the run after one change
// within a few times the bytes of their floor: the requests they cannot do
// without, sent alone in the same run (a read of the sync row's head; that
// and the changed row's upsert). Price and rate hosts point at a closed
// local port.
// A timed program; ctest runs it once, small, as a check (the server then
// reads at most 400 KB, so the small store is too large for it too).
//
//   build/bench/sync_memory_bench [--transactions N] [--server-limit-bytes N]
//
// A smaller store meets a smaller server limit: its first run then writes
// the document once, is refused (413) and goes table by table.

#include <glibmm/init.h>
#include <malloc.h>
#include <sys/resource.h>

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
#include "platform/backend/backend_client.h"
#include "platform/backend/json_writer.h"
#include "platform/backend/table_query.h"
#include "platform/http/http_client.h"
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
constexpr double kGoalBytesOverFloor = 8.0;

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

// Gives one of the transactions stored, to change later.
Transaction storeLedger(int count) {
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
  auto kept = transactions.front();
  testkit::pumpWait(DatabaseService::insertTransactions(std::move(transactions)), kDeadline);
  return kept;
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

double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The local server's count of request and answer body bytes, read and
// cleared through its hooks.
class ServerBytes {
 public:
  explicit ServerBytes(std::string url) : url_(std::move(url)) {}
  void clear() const { HttpClient::send(HttpRequest{.method = "DELETE", .url = url_ + "/_dev/requests"}); }
  double read() const {
    const auto bytes = nlohmann::json::parse(HttpClient::get(url_ + "/_dev/bytes").body);
    return bytes["received"].get<double>() + bytes["answered"].get<double>();
  }

 private:
  std::string url_;
};

struct Measured {
  double wall;
  double processor;
  double bytes;
};

template <class Work>
Measured measured(const ServerBytes& server, Work work) {
  server.clear();
  const double processorBefore = processorSeconds();
  const auto start = Stopwatch::now();
  work();
  return Measured{std::chrono::duration<double>(Stopwatch::now() - start).count(),
                  processorSeconds() - processorBefore, server.read()};
}

Measured measuredRun(const char* name, const StoreSizes& sizes, const ServerBytes& server) {
  resetPeak();
  const long before = statusKilobytes("VmRSS:");
  const auto run = measured(server, [] { testkit::pumpWait(SyncService::performSync(), kDeadline); });
  const double rise = (statusKilobytes("VmHWM:") - before) * 1024.0;
  const double multiple = rise / static_cast<double>(sizes.transactionsList);
  const auto& status = SyncService::status();
  std::printf("  %-22s %7.2f s (processor %6.2f s), %10.0f bytes moved, peak rise %7.1f MB = %4.2fx the "
              "transactions list (goal %.0fx: %s)%s\n",
              name, run.wall, run.processor, run.bytes, rise / 1e6, multiple, kGoalMultiple,
              multiple <= kGoalMultiple ? "met" : "NOT met",
              status.lastError ? (", error: " + *status.lastError).c_str() : "");
  return run;
}

// The requests a run cannot do without, sent alone: the sync row's head,
// and with a change that row's upsert.
Measured floorOf(const ServerBytes& server, const std::string& userId, const Transaction* changed) {
  return measured(server, [&] {
    TableQuery head("user_sync_state");
    head.select({"payload_hash", "updated_at"}).eq("user_id", userId).limit(1);
    testkit::pumpWait(BackendClient::rest().select(std::move(head)), kDeadline);
    if (changed)
      testkit::pumpWait(BackendClient::rest().upsertText(
                            "transactions", "[" + writeJsonText(SyncService::transactionToCloudRow(*changed, userId)) + "]",
                            {"user_id", "id"}),
                        kDeadline);
  });
}

void printBesideFloor(const char* name, const Measured& run, const Measured& floor) {
  const double over = run.bytes / floor.bytes;
  std::printf("  %-22s floor %7.3f s, %6.0f bytes: the run moved %.1fx the floor's bytes (goal %.0fx: %s), "
              "took %.1fx its time\n",
              name, floor.wall, floor.bytes, over, kGoalBytesOverFloor, over <= kGoalBytesOverFloor ? "met" : "NOT met",
              run.wall / floor.wall);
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
      .devHooks = true,
      .maxBodyBytes = serverLimit});
  server.start();
  const auto url = "http://127.0.0.1:" + std::to_string(server.port());
  const ServerBytes bytes(url);
  testkit::TempDataHome home;
  testkit::pumpWait(AppStorage::init());
  initializeBackendClient(url, kAnonKey);
  testkit::pumpWait(AuthService::ensureInitialized());
  const auto userId = AuthService::currentUser().value().id;

  const auto kept = storeLedger(count);
  const auto sizes = estimatedSizes();
  std::printf("sync runs of a store too large for one request: %d transactions, %d accounts, server limit %.1f MB\n",
              count, kAccounts, serverLimit / 1e6);
  std::printf("  transactions list %.1f MB, whole document %.1f MB (estimated), resident before %.1f MB\n",
              sizes.transactionsList / 1e6, sizes.document / 1e6, statusKilobytes("VmRSS:") / 1e3);
  measuredRun("first run:", sizes, bytes);
  const auto idle = measuredRun("nothing changed:", sizes, bytes);
  const auto changed = kept.copyWith({.amount = kept.amount() + 1});
  testkit::pumpWait(DatabaseService::updateTransaction(changed), kDeadline);
  const auto oneChange = measuredRun("one change:", sizes, bytes);
  printBesideFloor("nothing changed:", idle, floorOf(bytes, userId, nullptr));
  printBesideFloor("one change:", oneChange, floorOf(bytes, userId, &changed));
  DatabaseService::close();
  return 0;
}
