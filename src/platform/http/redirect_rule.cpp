/*
 * Parses URLs with libcurl's URL API to compare the scheme, host and port of a redirect's source
 * and target, and resolves a Location against the current URL. Each parsed handle is owned by a
 * unique_ptr that calls curl_url_cleanup. Each string libcurl hands out is copied and then
 * released with curl_free.
 */
#include "platform/http/redirect_rule.h"

#include <memory>

#include "platform/http/curl_library.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curlLibrary().urlCleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

Url parsed(const std::string& text) {
  Url url(curlLibrary().url());
  if (!url || curlLibrary().urlSet(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
  return url;
}

std::optional<std::string> part(const Url& url, CURLUPart which, unsigned int flags = 0) {
  char* text = nullptr;
  if (curlLibrary().urlGet(url.get(), which, &text, flags) != CURLUE_OK) return std::nullopt;
  std::string copy(text);
  curlLibrary().free(text);
  return copy;
}

struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
};

std::optional<Origin> originOf(const std::string& text) {
  const Url url = parsed(text);
  if (!url) return std::nullopt;
  auto scheme = part(url, CURLUPART_SCHEME);
  auto host = part(url, CURLUPART_HOST);
  auto port = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  return Origin{asciiLowerCase(*scheme), asciiLowerCase(*host), *port};
}

bool isUpgradeToHttps(const Origin& from, const Origin& to) {
  return from.scheme == "http" && from.port == "80" && to.scheme == "https" && to.port == "443";
}

}  // namespace

bool isRedirectAllowed(const std::string& fromUrl, const std::string& toUrl) {
  const auto from = originOf(fromUrl);
  const auto to = originOf(toUrl);
  if (!from || !to || from->host != to->host) return false;
  if (to->scheme != "http" && to->scheme != "https") return false;
  // The same scheme needs the same port. A change of scheme is allowed only from http on 80 to
  // https on 443, so https to http is always refused.
  if (from->scheme == to->scheme) return from->port == to->port;
  return isUpgradeToHttps(*from, *to);
}

std::optional<std::string> resolveLocation(const std::string& baseUrl, const std::string& location) {
  const Url url = parsed(baseUrl);
  if (!url || curlLibrary().urlSet(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) return std::nullopt;
  return part(url, CURLUPART_URL);
}

}  // namespace vandrelle
