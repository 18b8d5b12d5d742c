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
  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{15000};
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

// Blocking libcurl requests with connect and total time-outs always set.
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
// for one path segment or one query component.
std::string percentEncode(std::string_view text);

}  // namespace vandrelle
