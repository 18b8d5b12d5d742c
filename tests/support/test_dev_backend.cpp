/*
 * Runs a local backend server for one test, with its data file inside a temporary folder, and
 * sends it HTTP requests carrying the test keys. The constructor fixes the options and calls
 * restart, which builds a new server on the remembered port. send builds each request, and call
 * turns any status outside 200–299 into an exception.
 */
#include "tests/support/test_dev_backend.h"

#include <stdexcept>

namespace vandrelle::testkit {

// folder_ is declared before dataFile_ and options_, so its path exists when they are initialised
// from it.
TestDevBackend::TestDevBackend(int tokenLifetimeSeconds, bool confirmEmail, std::size_t maxBodyBytes)
    : dataFile_(folder_.path() / "devbackend.db"),
      options_{.port = 0,
               .dataFile = dataFile_,
               .anonKey = kAnonKey,
               .jwtSecret = kJwtSecret,
               .tokenLifetimeSeconds = tokenLifetimeSeconds,
               .confirmEmail = confirmEmail,
               .devHooks = true,
               .maxBodyBytes = maxBodyBytes} {
  restart();
}

void TestDevBackend::stop() { server_.reset(); }

void TestDevBackend::restart() {
  // The old server is destroyed before the new one is made, since both ask for the same port.
  server_.reset();
  // On the first start port_ is 0, so the server picks a free port; later restarts ask for the
  // port it got, which keeps url() unchanged.
  options_.port = port_;
  server_ = std::make_unique<devbackend::DevBackendServer>(options_);
  port_ = server_->port();
  server_->start();
}

HttpResponse TestDevBackend::send(const std::string& method, const std::string& pathAndQuery,
                                  const nlohmann::json& body, const std::string& bearer,
                                  const Headers& headers) const {
  // Room for the tables' largest bodies; the limits are safety nets.
  HttpRequest request{.method = method, .url = url() + pathAndQuery, .totalTimeout = std::chrono::seconds(60)};
  request.headers = {{"apikey", kAnonKey}, {"Authorization", "Bearer " + (bearer.empty() ? kAnonKey : bearer)}};
  if (pathAndQuery.starts_with("/auth/")) request.headers.emplace_back("X-Supabase-Api-Version", "2024-01-01");
  request.headers.insert(request.headers.end(), headers.begin(), headers.end());
  request.maxResponseBytes = 256u * 1024 * 1024;
  if (!body.is_null()) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body.dump();
  }
  return HttpClient::send(request);
}

nlohmann::json TestDevBackend::call(const std::string& method, const std::string& pathAndQuery,
                                    const nlohmann::json& body, const std::string& bearer) const {
  const auto response = send(method, pathAndQuery, body, bearer);
  if (response.status < 200 || response.status > 299)
    throw std::runtime_error(method + " " + pathAndQuery + " answered " + std::to_string(response.status) + ": " +
                             response.body);
  // An empty body, such as a 204 answer gives, yields a null JSON value instead of a parse error.
  return response.body.empty() ? nlohmann::json() : nlohmann::json::parse(response.body);
}

}  // namespace vandrelle::testkit
