#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/http_client.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"

namespace vandrelle::testkit {

// The local backend server on a free 127.0.0.1 port with its own temporary
// data file and the test hooks on, for the lifetime of the object.
class TestDevBackend {
 public:
  static constexpr char kAnonKey[] = "test.anon.key";
  static constexpr char kJwtSecret[] = "test-secret";

  explicit TestDevBackend(int tokenLifetimeSeconds = 3600, bool confirmEmail = false,
                          std::size_t maxBodyBytes = devbackend::kDefaultMaxBodyBytes);

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Stops answering (connections are refused) until `restart`, which serves
  // again on the same port and data file: a server down for a while.
  void stop();
  void restart();
  const std::filesystem::path& dataFile() const { return dataFile_; }

  using Headers = std::vector<std::pair<std::string, std::string>>;

  // A request with the anon key and, when given, a bearer token and more
  // headers; an authentication request names the API version, as the
  // application's client does.
  HttpResponse send(const std::string& method, const std::string& pathAndQuery, const nlohmann::json& body = nullptr,
                    const std::string& bearer = "", const Headers& headers = {}) const;
  // The JSON answer of `send`, which must be a success.
  nlohmann::json call(const std::string& method, const std::string& pathAndQuery,
                      const nlohmann::json& body = nullptr, const std::string& bearer = "") const;

 private:
  TempDirectory folder_;
  std::filesystem::path dataFile_;
  devbackend::DevBackendOptions options_;
  std::unique_ptr<devbackend::DevBackendServer> server_;
  int port_ = 0;
};

}  // namespace vandrelle::testkit
