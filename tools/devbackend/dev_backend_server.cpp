#include "tools/devbackend/dev_backend_server.h"

#include <chrono>
#include <stdexcept>

#include "tools/devbackend/auth_api_version.h"
#include "tools/devbackend/auth_routes.h"
#include "tools/devbackend/factor_routes.h"
#include "tools/devbackend/function_routes.h"
#include "tools/devbackend/table_routes.h"

namespace vandrelle::devbackend {
namespace {

constexpr char kLoopback[] = "127.0.0.1";
// Keep-alive connections serve this many requests before they close.
constexpr std::size_t kKeepAliveRequests = 100000;

bool isDevHook(const httplib::Request& request) { return request.path.starts_with("/_dev/"); }

}  // namespace

DevBackendServer::DevBackendServer(DevBackendOptions options)
    : options_(std::move(options)), store_(options_.dataFile), context_{options_, store_, attempts_} {
  server_.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) { return screen(request, response); });
  addAuthRoutes(server_, context_);
  addFactorRoutes(server_, context_);
  addFunctionRoutes(server_, context_);
  addTableRoutes(server_, context_, pageCursors_);
  server_.set_post_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) { finish(request, response); });
  // The HTTP layer's own refusals (a request it cannot route or read) come
  // without a body; the hosted API answers every refusal in JSON.
  server_.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        response.set_content(R"({"message":"The request was refused with status )" +
                                 std::to_string(response.status) + R"("})",
                             "application/json; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
      }));
  server_.set_payload_max_length(options_.maxBodyBytes);
  server_.set_keep_alive_max_count(kKeepAliveRequests);
  // Headers and body go out in separate writes; without this a small answer
  // waits for the client's delayed acknowledgement.
  server_.set_tcp_nodelay(true);
  if (options_.devHooks) {
    addDevHookRoutes(server_, context_, hooks_);
    addLateFaultRoute(server_, lateFaults_);
    addOfflineSessionsRoute(server_, offlineSessions_);
  }
  port_ = options_.port == 0 ? server_.bind_to_any_port(kLoopback) : options_.port;
  if (options_.port != 0 && !server_.bind_to_port(kLoopback, options_.port)) port_ = -1;
  if (port_ <= 0) throw std::runtime_error("Cannot listen on " + std::string(kLoopback) + ":" + std::to_string(options_.port));
}

DevBackendServer::~DevBackendServer() {
  stop();
  if (thread_.joinable()) thread_.join();
}

void DevBackendServer::start() {
  thread_ = std::thread([this] { serve(); });
  // A stop before the accept loop runs would be lost, and the join would hang.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DevBackendServer::serve() { server_.listen_after_bind(); }

void DevBackendServer::stop() { server_.stop(); }

// After every route but the hooks': the API version, then an armed cut.
void DevBackendServer::finish(const httplib::Request& request, httplib::Response& response) {
  if (isDevHook(request)) return;
  hooks_.noteAnswer(response);
  markApiVersion(request, response);
  if (const auto cut = hooks_.takeCut(request)) cutShort(response, cut->bytes);
}

// Before any route: the request log, offline sessions, armed holds and
// failures, then the apikey.
// A reset also clears the late failures, which live beside the other hooks.
httplib::Server::HandlerResponse DevBackendServer::screen(const httplib::Request& request,
                                                          httplib::Response& response) {
  if (isDevHook(request)) {
    if (request.path == "/_dev/reset") {
      lateFaults_.clear();
      offlineSessions_.clear();
    }
    return httplib::Server::HandlerResponse::Unhandled;
  }
  hooks_.record(request);
  if (offlineSessions_.refuses(request, options_.jwtSecret)) {
    answerJson(response, 503, {{"message", "The device is offline"}});
    return httplib::Server::HandlerResponse::Handled;
  }
  if (const auto hold = hooks_.takeHold(request)) hooks_.waitOut(*hold);
  if (const auto fault = hooks_.takeFault(request)) {
    answerJson(response, fault->status, fault->body);
    return httplib::Server::HandlerResponse::Handled;
  }
  if (const auto fault = lateFaults_.take(request)) {
    answerJson(response, fault->status, fault->body);
    return httplib::Server::HandlerResponse::Handled;
  }
  if (request.get_header_value("apikey") != options_.anonKey) {
    answerJson(response, 401, {{"message", "Invalid API key"}});
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

}  // namespace vandrelle::devbackend
