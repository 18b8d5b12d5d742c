#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace vandrelle::testkit {

// What the server saw of one request.
struct RecordedRequest {
  std::string method;
  std::string path;   // without the query
  std::string query;  // raw query text, without "?"
  std::string target; // path and query as sent
  std::string body;
  std::map<std::string, std::string> headers;
};

struct CannedResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::map<std::string, std::string> headers;
  std::chrono::milliseconds delay{0};
  bool neverAnswer = false;  // hold the request until the server stops
};

// A real HTTP server on a free 127.0.0.1 port, run on its own thread, that
// answers with canned responses and logs every request.
//
// Routes match on method and path; `handle` gives full control. Unmatched
// requests get 404. Threads: configure before or during use from any thread.
class LocalHttpServer {
 public:
  using Handler = std::function<CannedResponse(const RecordedRequest&)>;

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  std::string baseUrl() const;  // "http://127.0.0.1:PORT"

  void answer(const std::string& method, const std::string& path, CannedResponse response);
  // A handler for every request whose path starts with `prefix` (any method).
  void handle(const std::string& prefix, Handler handler);

  std::vector<RecordedRequest> requests() const;
  void clearRequests();

 private:
  CannedResponse respond(const RecordedRequest& request);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, CannedResponse> routes_;  // guarded by mutex_
  std::vector<std::pair<std::string, Handler>> handlers_;                 // guarded by mutex_
  std::vector<RecordedRequest> log_;                                      // guarded by mutex_
  std::shared_ptr<std::atomic<bool>> stopping_;  // read by the handler threads
};

}  // namespace vandrelle::testkit
