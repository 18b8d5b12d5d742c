/*
 * Runs an httplib server on a loopback port in its own thread and sends requests of all five
 * methods through one route lambda. The lambda copies each request into a RecordedRequest and asks
 * respond for an answer. respond logs the request, then picks an exact route, the first handler
 * whose prefix matches, or a 404, all under mutex_.
 */
#include "tests/support/local_http_server.h"

#include <httplib.h>

#include <stdexcept>

namespace vandrelle::testkit {

LocalHttpServer::LocalHttpServer()
    : server_(std::make_unique<httplib::Server>()), stopping_(std::make_shared<std::atomic<bool>>(false)) {
  auto route = [this](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest recorded;
    recorded.method = req.method;
    recorded.path = req.path;
    recorded.target = req.target;
    // Example: target "/rates?base=EUR" gives query "base=EUR"; with no '?' the query stays empty.
    auto question = req.target.find('?');
    if (question != std::string::npos) recorded.query = req.target.substr(question + 1);
    recorded.body = req.body;
    for (const auto& [name, value] : req.headers) recorded.headers[name] = value;
    const CannedResponse answer = respond(recorded);
    if (answer.neverAnswer) {
      // The loop reads the flag through its own copy of the shared pointer and ends once the
      // destructor sets it.
      auto stopping = stopping_;
      while (!*stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(answer.body, answer.contentType);
  };
  server_->Get(".*", route);
  server_->Post(".*", route);
  server_->Put(".*", route);
  server_->Patch(".*", route);
  server_->Delete(".*", route);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("Cannot bind a local test server");
  // Binding happened before this thread starts, so port_ is known; the wait below keeps the
  // constructor from returning before the server runs.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Setting the flag first frees any handler held by neverAnswer, so stop and join can finish.
LocalHttpServer::~LocalHttpServer() {
  *stopping_ = true;
  server_->stop();
  thread_.join();
}

std::string LocalHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LocalHttpServer::answer(const std::string& method, const std::string& path, CannedResponse response) {
  std::lock_guard lock(mutex_);
  routes_[{method, path}] = std::move(response);
}

void LocalHttpServer::handle(const std::string& prefix, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_.emplace_back(prefix, std::move(handler));
}

std::vector<RecordedRequest> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void LocalHttpServer::clearRequests() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

CannedResponse LocalHttpServer::respond(const RecordedRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    log_.push_back(request);
    auto found = routes_.find({request.method, request.path});
    // An exact method-and-path route wins over any prefix handler and is returned as a copy.
    if (found != routes_.end()) return found->second;
    for (const auto& [prefix, h] : handlers_) {
      // rfind at position 0 is a prefix test: "/api" matches "/api/rates" and also "/apix".
      if (request.path.rfind(prefix, 0) == 0) {
        handler = h;
        break;
      }
    }
  }
  // The handler runs outside the lock, so it may call answer, handle or requests itself.
  if (handler) return handler(request);
  CannedResponse missing;
  missing.status = 404;
  missing.body = "{\"error\":\"not found\"}";
  return missing;
}

}  // namespace vandrelle::testkit
