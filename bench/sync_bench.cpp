// The sync engine's full-state exchange against the local backend server in
// the same process, on a store of 100,000 transactions in 20 accounts. The
// client reaches the server through a byte-counting relay on 127.0.0.1, so
// the idle run's traffic is what crossed the wire, headers included.
//   Push: a first run without a remote row (export, hash, upsert stored).
//   Pull: a first run of an empty data folder with that row (read, download,
//   decode, import committed).
//   Idle: a run that finds both sides equal.
//   Two devices: A's push and B's pull into an empty data folder, together.
//   Merge: B holds the agreed document with 1,000 transactions changed and
//   1,000 added, the row holds it with 1,000 others changed and 1,000 others
//   added; B's run merges them (download, the three texts cut into rows,
//   merge, the safety copy, import with balances computed again, export,
//   upsert). Beside it
//   the pull of the same remote document over B's store when only the
//   remote side changed (medians of alternating rounds), and the write of
//   one safety copy alone.
// Floors in the same run: the JSON library parsing and dumping the same
// document; for the pull also the document's rows inserted with the bare
// SQLite C API in one transaction. Prints the load average beside the
// figures, and the processor time (all threads, client and server) of the
// run behind each wall figure: the machine is shared. A timed program; run by
// ctest only once, small, as a check.
//
//   build/bench/sync_bench           every figure
//   build/bench/sync_bench merge     the floors and the merge beside its pull

#include <arpa/inet.h>
#include <glibmm/init.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_size.h"
#include "app/database/accounts_table.h"
#include "bench/processor_clock.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_local_document.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/data_exchange/store_safety_copy.h"
#include "app/services/ledger/database_service.h"
#include "app/services/preference_keys.h"
#include "platform/async/executor.h"
#include "platform/async/main_loop.h"
#include "platform/backend/backend_client.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "platform/uuid/uuid.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

constexpr int kAccounts = 20;
const int kTransactions = bench::sizeFor(100000, 2000);
constexpr int kRounds = 5;
constexpr int kCopyRounds = 5;
constexpr char kAnonKey[] = "bench.anon.key";
constexpr auto kDeadline = std::chrono::minutes(10);

double seconds(Stopwatch::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

// One timed run: wall and processor seconds.
struct Sample {
  double wall = 1e9;
  double processor = 0;
};

template <class F>
Sample sampled(F&& run) {
  const auto start = Stopwatch::now();
  const double processorStart = bench::processorSeconds();
  run();
  return Sample{seconds(Stopwatch::now() - start), bench::processorSeconds() - processorStart};
}

template <class F>
double timed(F&& run) {
  return sampled(run).wall;
}

// The fastest of `kRounds` runs.
template <class F>
Sample best(F&& run) {
  Sample fastest;
  for (int round = 0; round < kRounds; ++round) {
    const auto sample = sampled(run);
    if (sample.wall < fastest.wall) fastest = sample;
  }
  return fastest;
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Relays every connection to the server's port and counts the bytes of both
// directions. Connections and threads live until the process ends.
class CountingRelay {
 public:
  explicit CountingRelay(int targetPort) : targetPort_(targetPort) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0)
      throw std::runtime_error("The relay cannot listen");
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    std::thread([this] { acceptLoop(); }).detach();
  }

  int port() const { return port_; }
  std::size_t bytes() const { return bytes_.load(); }
  void resetCount() { bytes_ = 0; }

 private:
  static sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  void acceptLoop() {
    for (;;) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      const int server = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address = loopback(targetPort_);
      if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        close(server);
        continue;
      }
      std::thread([this, client, server] { pump(client, server); }).detach();
      std::thread([this, client, server] { pump(server, client); }).detach();
    }
  }

  void pump(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const auto received = recv(from, buffer.data(), buffer.size(), 0);
      if (received <= 0) break;
      bytes_ += static_cast<std::size_t>(received);
      for (ssize_t sent = 0; sent < received;) {
        const auto n = send(to, buffer.data() + sent, static_cast<std::size_t>(received - sent), MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += n;
      }
    }
    shutdown(to, SHUT_WR);
  }

  int targetPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<std::size_t> bytes_{0};
};

void storeLedger() {
  testkit::pumpWait(DatabaseService::database().run([](SqlSession& session) {
    session.transaction([&] {
      for (int a = 0; a < kAccounts; ++a)
        AccountsTable::instance().insert(
            session, DriftAccount{.id = "account-" + std::to_string(a), .name = "Account " + std::to_string(a),
                                  .type = "checking", .balance = 0, .currency = "EUR", .assetClass = "cash",
                                  .region = "global"});
    });
  }), kDeadline);
  std::vector<Transaction> transactions;
  for (int i = 0; i < kTransactions; ++i)
    transactions.push_back(Transaction({.id = newUuid(),
                                        .accountId = "account-" + std::to_string(i % kAccounts),
                                        .amount = 10.0 + i % 97,
                                        .date = localDate(2015 + i % 10, 1 + i % 12, 1 + i % 28),
                                        .description = "Entry " + std::to_string(i),
                                        .category = i % 5 == 0 ? "Salary" : "Groceries",
                                        .isIncome = i % 5 == 0,
                                        .currency = "EUR",
                                        .tags = {"bench"}}));
  testkit::pumpWait(DatabaseService::insertTransactions(std::move(transactions)), kDeadline);
}

void bindValue(sqlite3_stmt* statement, int index, const nlohmann::ordered_json& value) {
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

// Every row of the document's two filled lists inserted into tables of the
// same members in a bare SQLite file beside the store, in one transaction.
double bareBulkInsert(const nlohmann::ordered_json& document) {
  sqlite3* db = nullptr;
  const auto file = applicationSupportDirectory() / "bare_floor.db";
  sqlite3_open(file.c_str(), &db);
  const auto start = Stopwatch::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const char* list : {"accounts", "transactions"}) {
    const auto& rows = document.at(list);
    std::string columns, marks;
    for (const auto& member : rows.front().items()) {
      columns += (columns.empty() ? "\"" : ", \"") + member.key() + "\"";
      marks += marks.empty() ? "?" : ", ?";
    }
    sqlite3_exec(db, ("CREATE TABLE " + std::string(list) + " (" + columns + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO " + std::string(list) + " VALUES (" + marks + ")").c_str(), -1, &insert,
                       nullptr);
    for (const auto& row : rows) {
      int index = 1;
      for (const auto& member : row.items()) bindValue(insert, index++, member.value());
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  const double elapsed = seconds(Stopwatch::now() - start);
  sqlite3_close(db);
  std::filesystem::remove(file);
  return elapsed;
}

SyncFullStateResult exchange(const std::string& userId) {
  const auto result = testkit::pumpWait(SyncService::syncFullState(userId), kDeadline);
  if (!result) throw std::runtime_error("the store changed during the exchange");
  return *result;
}

std::string roundsText(const std::vector<double>& samples) {
  std::string text;
  for (const double sample : samples) text += (text.empty() ? "" : " ") + std::to_string(sample).substr(0, 5);
  return "rounds " + text;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// A row holding `document` under a hash that no side agreed on.
void putChangedRow(const std::string& userId, const std::string& document) {
  nlohmann::json row{{"user_id", userId},
                     {"payload", document},
                     {"payload_hash", "0000000f"},
                     {"updated_at", toIsoString(Clock::now())}};
  testkit::pumpWait(BackendClient::rest().upsert("user_sync_state", std::move(row), {"user_id"}), kDeadline);
}

constexpr char kStaleHash[] = "00000000";

void putStaleRow(const std::string& userId) {
  nlohmann::json row{{"user_id", userId},
                     {"payload", "{}"},
                     {"payload_hash", kStaleHash},
                     {"updated_at", toIsoString(Clock::now())}};
  testkit::pumpWait(BackendClient::rest().upsert("user_sync_state", std::move(row), {"user_id"}));
  testkit::pumpWait(AppStorage::setString(preference_keys::syncStateBaseHashKey(userId), kStaleHash));
}

void require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(what);
}

// The documents of one merge round: the agreed one, this device's edits of
// it and the other device's, each changing kEdits transactions and adding
// kEdits (ids of their own, so that every edit survives).
const int kEdits = bench::sizeFor(1000, 20);

std::string editedDocument(const nlohmann::ordered_json& agreed, int firstChanged, const std::string& side) {
  auto document = agreed;
  auto& rows = document["transactions"];
  const auto pattern = rows.at(0);
  for (int i = 0; i < kEdits; ++i) rows.at(firstChanged + i)["amount"] = 1000.0 + i;
  for (int i = 0; i < kEdits; ++i) {
    auto row = pattern;
    row["id"] = side + "-" + std::to_string(i);
    rows.push_back(std::move(row));
  }
  return document.dump();
}

std::string contentHashOfStore() {
  return testkit::pumpWait(runInBackground([] { return exportLocalSyncDocument().hash; }), kDeadline);
}

// B's store and agreement as at the start of a merge round: the agreed
// document stored and agreed on (its ancestor kept beside the store), then
// B's own edits restored over it, and the row holding the other side's.
void arrangeMerge(const std::string& userId, const std::string& agreed, const std::string& here,
                  const std::string& there) {
  testkit::pumpWait(DatabaseService::importFromJson(agreed), kDeadline);
  nlohmann::json row{{"user_id", userId}, {"payload", agreed}, {"payload_hash", contentHashOfStore()},
                     {"updated_at", toIsoString(Clock::now())}};
  testkit::pumpWait(BackendClient::rest().upsert("user_sync_state", std::move(row), {"user_id"}), kDeadline);
  exchange(userId);  // equal hashes: the agreement and its document
  testkit::pumpWait(DatabaseService::importFromJson(here), kDeadline);
  putChangedRow(userId, there);
}

// The pull of `there` over B's store holding `here`, only the remote side
// changed since the agreement.
void arrangePull(const std::string& userId, const std::string& here, const std::string& there) {
  testkit::pumpWait(DatabaseService::importFromJson(here), kDeadline);
  testkit::pumpWait(AppStorage::setString(preference_keys::syncStateBaseHashKey(userId), contentHashOfStore()));
  putChangedRow(userId, there);
}

void mergeBeside(const std::string& userId, const std::string& document) {
  const auto agreedDocument = nlohmann::ordered_json::parse(document);
  const auto here = editedDocument(agreedDocument, 0, "here");
  const auto there = editedDocument(agreedDocument, 2 * kEdits, "there");
  std::vector<double> merges, pulls, mergeProcessors, pullProcessors;
  for (int round = 0; round < kCopyRounds; ++round) {
    // Each kind goes first every other round, so that neither always
    // follows the same preparation.
    for (const bool merging : {round % 2 == 1, round % 2 == 0}) {
      if (merging) arrangeMerge(userId, document, here, there);
      else arrangePull(userId, here, there);
      SyncFullStateResult result;
      const auto sample = sampled([&] { result = exchange(userId); });
      require(result.localTransactions == kTransactions + (merging ? 2 : 1) * kEdits, "rows were lost");
      require(result.mergedChanges == merging, "the run did not merge");
      (merging ? merges : pulls).push_back(sample.wall);
      (merging ? mergeProcessors : pullProcessors).push_back(sample.processor);
    }
  }
  std::vector<double> copyWrites;
  for (int round = 0; round < kCopyRounds; ++round)
    copyWrites.push_back(timed([&] { writeSafetyCopyDocument("bench-copy", document); }));
  const double merge = median(merges), pull = median(pulls), copyWrite = median(copyWrites);
  std::printf("  merge of two stores of %d transactions (%d changed and %d added on each side), median of %d: "
              "%.3f s; pull of the same document: %.3f s; merge = %.2fx the pull (bar 2x)\n",
              kTransactions, kEdits, kEdits, kCopyRounds, merge, pull, merge / pull);
  std::printf("    merge %s; pull %s\n", roundsText(merges).c_str(), roundsText(pulls).c_str());
  std::printf("    processor, medians: merge %.3f s; pull %.3f s\n", median(mergeProcessors), median(pullProcessors));
  std::printf("  one safety copy's write alone (the document to its file, flushed): %.3f s = %.1f%% of that pull\n",
              copyWrite, 100 * copyWrite / pull);
}

}  // namespace

int main(int argc, char** argv) {
  const bool mergeOnly = argc > 1 && std::string(argv[1]) == "merge";
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::deque<testkit::ScopedEnvironmentVariable> closedHosts;
  for (const char* host : {"VANDRELLE_FRANKFURTER_HOST", "VANDRELLE_YAHOO_HOST", "VANDRELLE_STOOQ_HOST",
                           "VANDRELLE_COINGECKO_HOST"})
    closedHosts.emplace_back(host, "http://127.0.0.1:9");
  Glib::init();
  MainLoop::install();
  testkit::TempDirectory serverFolder;
  devbackend::DevBackendServer server(devbackend::DevBackendOptions{.port = 0,
                                                                    .dataFile = serverFolder.path() / "server.db",
                                                                    .anonKey = kAnonKey,
                                                                    .jwtSecret = "bench-secret",
                                                                    .tokenLifetimeSeconds = 3600});
  server.start();
  CountingRelay relay(server.port());
  testkit::TempDataHome sourceHome;
  Clock::setNowForTesting(localDateTime(2024, 12, 15, 12, 0));
  testkit::pumpWait(AppStorage::init());
  initializeBackendClient("http://127.0.0.1:" + std::to_string(relay.port()), kAnonKey);
  testkit::pumpWait(AuthService::ensureInitialized());
  const auto userId = AuthService::currentUser().value().id;
  storeLedger();

  std::printf("full-state sync, %d transactions, %d accounts\n", kTransactions, kAccounts);
  std::printf("  load average before: %s\n", loadAverage().c_str());
  std::string document;
  const auto exported = best([&] { document = testkit::pumpWait(DatabaseService::exportToJson(), kDeadline); });
  const double exportTime = exported.wall;
  nlohmann::ordered_json parsed;
  const auto floor = best([&] {
    parsed = nlohmann::ordered_json::parse(document);
    require(parsed.dump().size() > document.size() / 2, "the dump lost the document");
  });
  const double jsonFloor = floor.wall;
  const double insertFloor = bareBulkInsert(parsed);
  std::printf("  document %.1f MB; export alone %.3f s (processor %.3f s)\n", document.size() / 1e6, exportTime,
              exported.processor);
  std::printf("  JSON floor (parse + dump): %.3f s (processor %.3f s); bare bulk insert of the rows: %.3f s\n",
              jsonFloor, floor.processor, insertFloor);

  if (mergeOnly) {
    mergeBeside(userId, document);
    DatabaseService::close();
    return 0;
  }

  // Each push round finds a stale row whose hash is the agreed one, so only
  // the local side changed: a push, as the first run without a row.
  std::vector<double> pushes, pushProcessors;
  Sample push;
  for (int round = 0; round < kRounds; ++round) {
    putStaleRow(userId);
    const auto sample = sampled([&] {
      require(exchange(userId).localTransactions == kTransactions, "the push lost transactions");
    });
    pushes.push_back(sample.wall);
    pushProcessors.push_back(sample.processor);
    if (sample.wall < push.wall) push = sample;
  }
  std::printf("  push (export, hash, upsert stored): %.3f s = %.2fx the JSON floor (bar 1.5x); processor %.3f s = "
              "%.2fx the floor's\n",
              push.wall, push.wall / jsonFloor, push.processor, push.processor / floor.processor);

  std::size_t idleBytes = 0;
  const auto idle = best([&] {
    relay.resetCount();
    exchange(userId);
    idleBytes = relay.bytes();
  });
  std::printf("  idle run: %.3f s (bar: export + 0.100 = %.3f s), %zu bytes on the wire (bar 2048); processor %.3f s "
              "(export's %.3f s)\n",
              idle.wall, exportTime + 0.1, idleBytes, idle.processor, exported.processor);

  // Device B: each round a fresh, empty data folder whose first run finds
  // no agreed state and an empty store, so it pulls the row device A pushed
  // (an empty store keeps no safety copy).
  std::deque<testkit::TempDataHome> deviceB;
  std::vector<double> pulls, pullProcessors;
  for (int round = 0; round < kRounds; ++round) {
    deviceB.emplace_back();
    DatabaseService::resetDatabaseForTesting();
    // As at B's start-up, before its first run: the store file made and opened.
    testkit::pumpWait(DatabaseService::database().run([](SqlSession& session) { session.queryOne("SELECT 1"); }));
    testkit::pumpWait(AppStorage::remove(preference_keys::syncStateBaseHashKey(userId)));
    testkit::pumpWait(AppStorage::remove(preference_keys::syncStateLastStampKey(userId)));
    const auto sample = sampled([&] {
      require(exchange(userId).localTransactions == kTransactions, "the pull lost transactions");
    });
    pulls.push_back(sample.wall);
    pullProcessors.push_back(sample.processor);
  }
  const double pull = *std::min_element(pulls.begin(), pulls.end());
  std::printf("  pull (read, download, decode, import committed): %.3f s = %.2fx (JSON floor + bare insert, bar 1.5x)\n",
              pull, pull / (jsonFloor + insertFloor));
  std::printf("  processor time, medians: push %.3f s, pull %.3f s\n", median(pushProcessors),
              median(pullProcessors));
  std::printf("  two devices: A's push + B's pull into an empty folder, medians of %d: %.3f + %.3f = %.3f s (bar 5 s)\n",
              kRounds, median(pushes), median(pulls), median(pushes) + median(pulls));
  std::printf("    push %s; pull %s\n", roundsText(pushes).c_str(), roundsText(pulls).c_str());
  relay.resetCount();
  exchange(userId);
  std::printf("  idle run after the pull: %zu bytes on the wire\n", relay.bytes());

  mergeBeside(userId, document);
  std::printf("  load average after:  %s\n", loadAverage().c_str());
  DatabaseService::close();
  return 0;
}
