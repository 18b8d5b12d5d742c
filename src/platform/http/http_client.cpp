#include "platform/http/http_client.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/async/executor.h"
#include "platform/http/curl_library.h"
#include "platform/http/redirect_rule.h"
#include "platform/http/request_hold.h"
#include "platform/text/ascii.h"
#include "platform/text/text_room.h"

namespace vandrelle {
namespace {

// What one transfer collects, and why a callback cut it short.
struct Transfer {
  CURL* curl = nullptr;
  bool follows = true;  // redirects are followed, so each Location is checked
  std::size_t maxBytes = 0;
  std::chrono::steady_clock::time_point deadline;
  HttpResponse response;
  long status = 0;                     // of the response whose headers arrive
  std::optional<std::string> refusal;  // set when a callback ends the transfer
};

// The process is ending: a transfer still under way is given up rather than
// held to its time-outs, which would keep the closed program running.
int abandonAtExit(void* out, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  if (!Executor::exiting()) return 0;
  static_cast<Transfer*>(out)->refusal = "the program is ending";
  return 1;
}

// At least one millisecond: libcurl reads 0 as "no time-out".
long timeoutMilliseconds(std::chrono::milliseconds value) {
  return static_cast<long>(std::max<std::chrono::milliseconds::rep>(value.count(), 1));
}

std::string tooLarge(std::size_t maxBytes) {
  return "the answer is larger than " + std::to_string(maxBytes) + " bytes";
}

// Decompressed bytes arrive here, so both the cap and the time-out count them.
size_t appendBody(char* data, size_t size, size_t count, void* out) {
  auto& transfer = *static_cast<Transfer*>(out);
  const std::size_t bytes = size * count;
  if (bytes > transfer.maxBytes - transfer.response.body.size()) {
    transfer.refusal = tooLarge(transfer.maxBytes);
    return 0;
  }
  if (std::chrono::steady_clock::now() > transfer.deadline) {
    transfer.refusal = "Timeout was reached while reading the answer";
    return 0;
  }
  transfer.response.body.append(data, bytes);
  return bytes;
}

// The code of a status line such as "HTTP/1.1 302 Found"; 0 when unreadable.
long statusOfLine(std::string_view statusLine) {
  const auto space = statusLine.find(' ');
  long status = 0;
  if (space != std::string_view::npos) {
    const auto digits = statusLine.substr(space + 1, 3);
    std::from_chars(digits.data(), digits.data() + digits.size(), status);
  }
  return status;
}

// A redirect leads only where isRedirectAllowed lets it; false ends the
// transfer before anything is sent there.
bool checkRedirect(Transfer& transfer, std::string_view location) {
  const char* current = nullptr;
  curlLibrary().easyGetinfo(transfer.curl, CURLINFO_EFFECTIVE_URL, &current);
  const std::string from = current ? current : "";
  const auto to = resolveLocation(from, std::string(location));
  if (to && isRedirectAllowed(from, *to)) return true;
  transfer.refusal = "refused a redirect to " + (to ? *to : std::string(location)) +
                     " (only the same host, never from https to http)";
  return false;
}

// Room for a declared body (within the cap), so that a large answer is not
// copied again and again as it grows.
void reserveDeclaredBody(Transfer& transfer, std::string_view length) {
  std::size_t bytes = 0;
  const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bytes);
  if (error == std::errc() && end == length.data() + length.size())
    reserveTextRoom(transfer.response.body, std::min(bytes, transfer.maxBytes));
}

size_t appendHeader(char* data, size_t size, size_t count, void* out) {
  auto& transfer = *static_cast<Transfer*>(out);
  const std::string_view line(data, size * count);
  // Each response of a redirect chain starts with its status line; only the
  // last response's headers are kept.
  if (line.starts_with("HTTP/")) {
    transfer.status = statusOfLine(line);
    transfer.response.headers.clear();
    return size * count;
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    const std::string name = asciiLowerCase(line.substr(0, colon));
    const std::string_view value = trimAsciiSpace(line.substr(colon + 1));
    const bool redirects = transfer.follows && transfer.status >= 300 && transfer.status < 400 && name == "location";
    if (redirects && !checkRedirect(transfer, value)) return 0;
    if (name == "content-length") reserveDeclaredBody(transfer, value);
    transfer.response.headers[name] = std::string(value);
  }
  return size * count;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curlLibrary().easyCleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curlLibrary().slistFreeAll(list); }
};
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// The request's headers as libcurl's list, owned on every path: a failed
// append leaves the list as it was, and it is freed with the error.
HeaderList headerListOf(const HttpRequest& request) {
  HeaderList list;
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    curl_slist* grown = curlLibrary().slistAppend(list.get(), line.c_str());
    if (!grown) throw HttpError("Cannot build the headers of " + request.method + " " + request.url);
    (void)list.release();  // `grown` is the same list, one entry longer
    list.reset(grown);
  }
  return list;
}

void setMethodAndBody(CURL* curl, const HttpRequest& request) {
  const auto setopt = curlLibrary().easySetopt;
  if (request.method == "GET") {
    setopt(curl, CURLOPT_HTTPGET, 1L);
    return;
  }
  setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (!request.body.empty() || request.method != "DELETE") {
    setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
}

}  // namespace

HttpResponse HttpClient::send(const HttpRequest& request) {
  if (!RequestHold::waitForRelease())
    throw HttpError(request.method + " " + request.url + " failed: the program is ending");
  const CurlLibrary& library = curlLibrary();
  const auto setopt = library.easySetopt;
  std::unique_ptr<CURL, EasyDeleter> handle(library.easyInit());
  if (!handle) throw HttpError("Cannot create an HTTP request");
  CURL* curl = handle.get();
  const HeaderList headers = headerListOf(request);
  Transfer transfer{.curl = curl,
                    .follows = request.followRedirects,
                    .maxBytes = request.maxResponseBytes,
                    .deadline = std::chrono::steady_clock::now() + request.totalTimeout};
  setopt(curl, CURLOPT_URL, request.url.c_str());
  setopt(curl, CURLOPT_NOSIGNAL, 1L);
  setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // A redirect may not lead to file:// or any other scheme.
  setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMilliseconds(request.connectTimeout));
  setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request.totalTimeout));
  if (request.lowSpeedBytesPerSecond > 0 && request.lowSpeedTime.count() > 0) {
    setopt(curl, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytesPerSecond);
    setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.lowSpeedTime.count()));
  }
  // A declared length over the cap ends the request before the body comes.
  setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
  setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  setopt(curl, CURLOPT_NOPROGRESS, 0L);
  setopt(curl, CURLOPT_XFERINFOFUNCTION, &abandonAtExit);
  setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
  setopt(curl, CURLOPT_WRITEDATA, &transfer);
  setopt(curl, CURLOPT_HEADERFUNCTION, &appendHeader);
  setopt(curl, CURLOPT_HEADERDATA, &transfer);
  if (headers) setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  setMethodAndBody(curl, request);
  const CURLcode code = library.easyPerform(curl);
  if (code != CURLE_OK) {
    const std::string reason = transfer.refusal                  ? *transfer.refusal
                               : code == CURLE_FILESIZE_EXCEEDED ? tooLarge(request.maxResponseBytes)
                                                                 : library.easyStrerror(code);
    throw HttpError(request.method + " " + request.url + " failed: " + reason);
  }
  library.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
  return std::move(transfer.response);
}

HttpResponse HttpClient::get(const std::string& url, std::vector<std::pair<std::string, std::string>> headers) {
  HttpRequest request;
  request.url = url;
  request.headers = std::move(headers);
  return send(request);
}

Task<HttpResponse> HttpClient::sendAsync(HttpRequest request) {
  return runInBackground([request = std::move(request)] { return send(request); });
}

std::string percentEncode(std::string_view text) {
  // GLib escapes every byte outside the unreserved set when no reserved
  // character is allowed; the byte form also keeps embedded NULs.
  std::unique_ptr<char, decltype(&g_free)> escaped(
      g_uri_escape_bytes(reinterpret_cast<const guint8*>(text.data()), text.size(), nullptr), &g_free);
  return escaped.get();
}

}  // namespace vandrelle
