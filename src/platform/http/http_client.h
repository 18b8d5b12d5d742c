#pragma once

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/task.h"

namespace vandrelle {

struct HttpRequest {
  static constexpr std::size_t kDefaultMaxResponseBytes = 16 * 1024 * 1024;

  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::milliseconds connectTimeout{5000};
  // The whole exchange, reading and decompressing the answer included.
  std::chrono::milliseconds totalTimeout{15000};
  // A transfer that moves fewer than `lowSpeedBytesPerSecond` for
  // `lowSpeedTime` on end fails with an HttpError; 0 leaves only the total
  // time-out, for long transfers that must not hang.
  long lowSpeedBytesPerSecond = 0;
  std::chrono::seconds lowSpeedTime{0};
  // The largest answer body kept, counted after decompression; a larger one
  // ends the request with an HttpError.
  std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
  // Off: a redirect comes back as the answer, its Location header included.
  bool followRedirects = true;
};

struct HttpResponse {
  long status = 0;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
};

// A transport failure: no connection, a time-out, a malformed answer. An HTTP
// error status is not an HttpError; it comes back in HttpResponse::status.
class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Blocking libcurl requests with connect and total time-outs and a size cap
// always set. Only http and https are spoken. Redirects (up to 5) are followed
// only where isRedirectAllowed lets them go (redirect_rule.h): the same host,
// never from https to http; any other redirect ends the request with an
// HttpError before anything is sent there. A request may also ask for no
// redirects at all.
// Threads: any thread but the main loop; each call uses its own easy handle.
class HttpClient {
 public:
  static HttpResponse send(const HttpRequest& request);
  static HttpResponse get(const std::string& url,
                          std::vector<std::pair<std::string, std::string>> headers = {});
  // `send` on the background executor.
  static Task<HttpResponse> sendAsync(HttpRequest request);
};

// Percent-encodes every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~),
// for one path segment or one query component, with upper-case hex digits.
std::string percentEncode(std::string_view text);

}  // namespace vandrelle
