#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>

#include "platform/backend/backend_options.h"
#include "platform/http/http_client.h"

namespace vandrelle {

// Sends the requests of the backend's HTTP contract: "apikey" always, the
// bearer token of the session or else the anon key, JSON bodies, the auth API
// version header, connect and total time-outs, no redirects. Never logs.
//
// Threads: any (blocking; never the main loop).
class BackendRequester {
 public:
  static constexpr std::chrono::milliseconds kConnectTimeout{5000};
  static constexpr std::chrono::milliseconds kTotalTimeout{15000};

  explicit BackendRequester(BackendOptions options) : options_(std::move(options)) {}

  const BackendOptions& options() const { return options_; }

  // The request with the contract's headers, time-outs and no redirects, for
  // a caller that adds to it before it goes out.
  HttpRequest prepare(const std::string& method, const std::string& pathAndQuery, const nlohmann::json& body,
                      const std::optional<std::string>& accessToken) const;

  // A transport failure throws HttpError; any status comes back.
  HttpResponse send(const std::string& method, const std::string& pathAndQuery, const nlohmann::json& body,
                    const std::optional<std::string>& accessToken) const;

  // An authentication request: the JSON answer of a 2xx status (null for an
  // empty body), else AuthError with the server's message.
  nlohmann::json auth(const std::string& method, const std::string& pathAndQuery, const nlohmann::json& body,
                      const std::optional<std::string>& accessToken) const;

 private:
  BackendOptions options_;
};

// The error text of a backend answer: the first of "msg", "message",
// "error_description" and "error" that is text, cut to one line of at most
// 200 characters (server_text.h), else a text naming the status.
std::string backendErrorMessage(const HttpResponse& response);

}  // namespace vandrelle
