// Table throughput of the local backend server on this machine, the server
// in-process on a free 127.0.0.1 port with a temporary data file, each client
// a signed-in user of its own on one keep-alive connection:
// - authenticated one-row reads per second from 8 clients (bar: 2,000);
// - upserts of 500 transaction rows per second from 8 clients (bar: 50);
// - one 40 MB sync-row upsert plus its read-back, the client's JSON writing
//   and reading included (bar: under 1 s; the median of 5), each half apart
//   and the processor time of the whole trip (client and server threads).
// A timed program; ctest runs it once, small, as a check.
//
//   build/bench/devbackend_bench [seconds per phase, default 3]

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/processor_clock.h"
#include "platform/backend/json_reader.h"
#include "platform/backend/json_writer.h"
#include "platform/http/http_client.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using vandrelle::devbackend::DevBackendOptions;
using vandrelle::devbackend::DevBackendServer;

// The same key goes to the server as its anonymous key and to every request as the apikey header,
// so the two must match for sign-up and table calls to be accepted.
constexpr char kAnonKey[] = "bench.anon.key";
// Both the number of signed-up users and the number of threads in each throughput phase: perSecond
// starts one thread per Client.
constexpr int kClients = 8;
constexpr int kRowsPerUpsert = 500;
// 40,000,000 bytes. The payload loop stops at the first size at or past this, so it overshoots by
// at most one entry; that is what the extra 200 bytes of reserve allow for.
constexpr std::size_t kDocumentBytes = 40u * 1000 * 1000;

// One keep-alive httplib connection per signed-in user, with the headers every table request of
// that user carries. The connection is held by pointer so the Client can be moved into the vector.
struct Client {
  std::unique_ptr<httplib::Client> http;
  std::string userId;
  httplib::Headers headers;
};

Client signedInClient(int port, int n) {
  Client client{std::make_unique<httplib::Client>("127.0.0.1", port), "", {}};
  client.http->set_keep_alive(true);
  // 60-second timeouts on both directions, so a slow 500-row upsert under load fails the run
  // rather than hanging it.
  client.http->set_read_timeout(60, 0);
  client.http->set_write_timeout(60, 0);
  const nlohmann::json body = {{"email", "bench" + std::to_string(n) + "@example.com"}, {"password", "correct horse"}};
  const auto answer = client.http->Post("/auth/v1/signup", {{"apikey", kAnonKey}}, body.dump(), "application/json");
  if (!answer || answer->status != 200) throw std::runtime_error("Sign-up failed");
  const auto session = nlohmann::json::parse(answer->body);
  client.userId = session["user"]["id"];
  // In PostgREST's terms, the Prefer value asks for a merge on conflicting keys and for no rows
  // back. Repeated upserts of the same row ids depend on that merge to keep returning 201.
  client.headers = {{"apikey", kAnonKey},
                    {"Authorization", "Bearer " + session["access_token"].get<std::string>()},
                    {"Prefer", "resolution=merge-duplicates,return=minimal"}};
  return client;
}

// Builds 500 rows with ids t-0 to t-499, all on account a-1, which main creates for every user.
// Because the ids never change, every upsert after the first rewrites the same rows instead of
// adding new ones. The amount is n times 1.25, so row 4 carries 5.0.
std::string transactionRows(const std::string& userId) {
  auto rows = nlohmann::json::array();
  for (int n = 0; n < kRowsPerUpsert; ++n)
    rows.push_back({{"user_id", userId}, {"id", "t-" + std::to_string(n)}, {"account_id", "a-1"},
                    {"amount", n * 1.25}, {"date", "2026-01-02T03:04:05.000"}, {"description", "Groceries"},
                    {"category", "Food"}, {"is_income", false}, {"currency", "EUR"}, {"original_description", nullptr},
                    {"is_reconciled", false}, {"receipt_path", nullptr}, {"tags", "a,b"},
                    {"metadata", {{"import_source", "csv"}}}, {"linked_holding_id", nullptr}});
  // Dumped once per client before timing starts, so the upsert phase measures the transport and
  // the server, not the JSON building.
  return rows.dump();
}

// Requests per second that `kClients` threads complete in `seconds`, each
// repeating `request` on its own client.
template <class Request>
double perSecond(std::vector<Client>& clients, double seconds, Request request) {
  // Successes summed across all threads. A single failure sets failed, and each thread stops at
  // its next loop check.
  std::atomic<long> done{0};
  std::atomic<bool> failed{false};
  const auto start = Clock::now();
  // A request started before the deadline may finish after it. The rate is therefore divided by
  // the time measured after every thread has joined, not by the seconds asked for.
  const auto end = start + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (auto& client : clients)
    threads.emplace_back([&, c = &client] {
      while (Clock::now() < end && !failed) {
        if (request(*c)) ++done;
        else failed = true;
      }
    });
  for (auto& thread : threads) thread.join();
  // Thrown only after the joins, so no thread is still using a client when the exception leaves.
  if (failed) throw std::runtime_error("A request failed");
  // For example, 9,000 requests finished in 3.02 s give about 2,980 per second.
  return static_cast<double>(done) / std::chrono::duration<double>(Clock::now() - start).count();
}

// The client's own transport (libcurl) and JSON text, as the table client
// sends the sync row and reads it back.
vandrelle::HttpResponse documentRequest(int port, const Client& client, const std::string& method,
                                        const std::string& target, std::string body) {
  // The 10-minute total timeout and the 512 MiB response cap leave room for the 40 MB payload once
  // JSON escaping has grown it.
  vandrelle::HttpRequest request{.method = method,
                                 .url = "http://127.0.0.1:" + std::to_string(port) + target,
                                 .body = std::move(body),
                                 .totalTimeout = std::chrono::minutes(10),
                                 .maxResponseBytes = 512u * 1024 * 1024,
                                 .followRedirects = false};
  // Copies the same apikey, bearer and Prefer headers, so the libcurl path is authenticated
  // exactly as the httplib path is.
  for (const auto& [name, value] : client.headers) request.headers.emplace_back(name, value);
  request.headers.emplace_back("Content-Type", "application/json");
  return vandrelle::HttpClient::send(request);
}

// Wall seconds for each half of the trip, plus the processor seconds over the whole trip. total()
// adds only the two wall halves.
struct DocumentTrip {
  double upsert = 0;
  double readBack = 0;
  double processor = 0;

  double total() const { return upsert + readBack; }
};

DocumentTrip documentRoundTrip(int port, const Client& client) {
  std::string payload;
  payload.reserve(kDocumentBytes + 200);
  // The entries build one long string, which becomes a JSON string value inside the row.
  // writeJsonText must therefore escape every quote, so the body sent is larger than
  // kDocumentBytes. Each entry also carries a non-ASCII é.
  for (int n = 0; payload.size() < kDocumentBytes; ++n)
    payload += R"({"id":"t-)" + std::to_string(n) + R"(","description":"Café au lait","amount":-3.5,"tags":""},)";
  // The hash and timestamp are fixed placeholders. Only the payload is compared after the
  // read-back.
  nlohmann::json row = {{"user_id", client.userId}, {"payload_hash", "h"}, {"updated_at", "t"}};
  row["payload"] = payload;
  // The clock starts after the payload and row are built, so the client's JSON writing is timed
  // but building the string is not.
  const auto start = Clock::now();
  const double processorStart = vandrelle::bench::processorSeconds();
  const auto written = documentRequest(port, client, "POST", "/rest/v1/user_sync_state?on_conflict=user_id",
                                       vandrelle::writeJsonText(row));
  // Only 201 counts as a stored upsert. On conflict with user_id, each trip replaces this user's
  // single sync row.
  if (written.status != 201) throw std::runtime_error("The sync-row upsert failed");
  const auto upserted = Clock::now();
  const auto read = documentRequest(
      port, client, "GET",
      "/rest/v1/user_sync_state?select=payload,payload_hash,updated_at&user_id=eq." + client.userId + "&limit=1", "");
  if (read.status != 200) throw std::runtime_error("The sync-row read failed");
  // Parsing happens before the read-back half is closed, so the client's JSON reading counts
  // toward it.
  const auto rows = vandrelle::readJsonText(read.body);
  const DocumentTrip trip{.upsert = std::chrono::duration<double>(upserted - start).count(),
                          .readBack = std::chrono::duration<double>(Clock::now() - upserted).count(),
                          .processor = vandrelle::bench::processorSeconds() - processorStart};
  // The comparison runs after every figure has been taken, so checking the 40 MB string is not
  // timed.
  if (rows.at(0).at("payload") != payload) throw std::runtime_error("The sync row came back changed");
  return trip;
}

// Sorts a copy of one figure across the trips and takes index size/2. For five trips that is index
// 2, the third smallest; for an even count it is the upper of the two middle values.
double median(std::vector<DocumentTrip> trips, double (*figure)(const DocumentTrip&)) {
  std::vector<double> values;
  for (const auto& trip : trips) values.push_back(figure(trip));
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // std::stod throws if the argument is not a number.
  const double seconds = argc > 1 ? std::stod(argv[1]) : 3.0;
  vandrelle::testkit::TempDirectory folder;
  // Port 0 lets the server pick a free port, read back through server.port(). The data file sits
  // in a temporary folder that is removed with it.
  DevBackendServer server(DevBackendOptions{.port = 0,
                                            .dataFile = folder.path() / "devbackend.db",
                                            .anonKey = kAnonKey,
                                            .jwtSecret = "bench-secret"});
  server.start();
  std::vector<Client> clients;
  // All sign-ups happen before any timing starts.
  for (int n = 0; n < kClients; ++n) clients.push_back(signedInClient(server.port(), n));
  // Gives each user the account a-1 that the transaction rows refer to. The answer is not checked.
  for (auto& client : clients) {
    const nlohmann::json account = {{"user_id", client.userId}, {"id", "a-1"}, {"name", "Bank"}, {"balance", 1.5}};
    client.http->Post("/rest/v1/accounts?on_conflict=user_id,id", client.headers, account.dump(), "application/json");
  }

  const double reads = perSecond(clients, seconds, [](Client& c) {
    const auto answer = c.http->Get("/rest/v1/accounts?select=*&limit=1", c.headers);
    // A body longer than two bytes rules out an empty JSON array "[]", so a read only succeeds if
    // it actually returns a row.
    return answer && answer->status == 200 && answer->body.size() > 2;
  });
  std::printf("one-row reads, %d clients:          %8.0f /s  (bar 2000 /s)\n", kClients, reads);

  std::vector<std::string> bodies;
  for (auto& client : clients) bodies.push_back(transactionRows(client.userId));
  const double upserts = perSecond(clients, seconds, [&](Client& c) {
    // Finds the client's position from its address within the vector. This works because perSecond
    // hands each thread a reference into this same vector, and the bodies were pushed in the same
    // order.
    const auto& body = bodies[static_cast<std::size_t>(&c - clients.data())];
    const auto answer = c.http->Post("/rest/v1/transactions?on_conflict=user_id,id", c.headers, body, "application/json");
    return answer && answer->status == 201;
  });
  std::printf("upserts of %d rows, %d clients:     %8.1f /s  (bar 50 /s)\n", kRowsPerUpsert, kClients, upserts);

  std::vector<DocumentTrip> trips;
  // Five trips in a row on the first client, each one replacing the sync row the trip before it
  // wrote.
  for (int i = 0; i < 5; ++i) trips.push_back(documentRoundTrip(server.port(), clients.front()));
  // The best trip is chosen by total wall time, not by processor time.
  const auto best = std::min_element(trips.begin(), trips.end(),
                                     [](const auto& a, const auto& b) { return a.total() < b.total(); });
  std::printf("40 MB sync-row upsert + read-back:  %8.3f s median, %.3f s best  (bar 1 s)\n",
              median(trips, [](const DocumentTrip& t) { return t.total(); }), best->total());
  std::printf("  upsert %.3f s, read-back %.3f s, processor %.3f s (medians)\n",
              median(trips, [](const DocumentTrip& t) { return t.upsert; }),
              median(trips, [](const DocumentTrip& t) { return t.readBack; }),
              median(trips, [](const DocumentTrip& t) { return t.processor; }));
  return 0;
}
