/*
 * Fetches the update manifest on the background executor, reads its `version` and `linux_url`, and
 * turns them into an offer only when the version is newer than the running one. checkForUpdate
 * runs fetchOffer, which hands the body to offerOf, which parses it with a nesting bound and
 * passes the object to offerOfManifest. Every throw on that path ends as no offer.
 */
#include "app/services/update_check_service.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/async/executor.h"
#include "platform/backend/nesting_bounded_json.h"
#include "platform/http/http_client.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

constexpr char kMakersUpdateHost[] = "https://downloads.vandrelle.app";
// Caps the manifest body the client will accept at 64 KiB.
constexpr std::size_t kMaxManifestBytes = 64 * 1024;

// All digits and within 64 bits, else 0.
std::uint64_t versionPart(std::string_view part) {
  std::uint64_t value = 0;
  const char* end = part.data() + part.size();
  const auto [stop, error] = std::from_chars(part.data(), end, value);
  // from_chars rejects signs and reports overflow, and a stop before the end means trailing text.
  // So "-1", "99999999999999999999" and "1-beta" all give 0.
  if (part.empty() || error != std::errc() || stop != end) return 0;
  return value;
}

// The text under `key`: nothing when absent; throws when it is not text.
std::optional<std::string> manifestTextMember(const nlohmann::json& manifest, const char* key) {
  const auto found = manifest.find(key);
  if (found == manifest.end()) return std::nullopt;
  // Throws nlohmann's type_error for a non-text value, which offerOf catches.
  return found->get<std::string>();
}

std::optional<AppUpdateInfo> offerOfManifest(const nlohmann::json& manifest) {
  if (!manifest.is_object()) return std::nullopt;
  const auto version = manifestTextMember(manifest, "version");
  if (!version) return std::nullopt;
  const std::string latest(trimAsciiSpace(*version));
  // The URL is not trimmed, and a non-text one throws here before the empty-version check.
  const auto url = UpdateCheckService::downloadUrlForPlatform(manifest);
  if (latest.empty() || !url || url->empty()) return std::nullopt;
  if (!UpdateCheckService::isRemoteVersionNewer(latest)) return std::nullopt;
  return AppUpdateInfo{latest, UpdateCheckService::kRunningVersion, *url};
}

std::optional<AppUpdateInfo> fetchOffer() {
  HttpRequest request;
  request.url = UpdateCheckService::updateHost() + UpdateCheckService::kManifestPath;
  request.totalTimeout = UpdateCheckService::kManifestTimeout;
  // The connect timeout never exceeds the 8-second total.
  request.connectTimeout = std::min(request.connectTimeout, request.totalTimeout);
  request.maxResponseBytes = kMaxManifestBytes;
  // A redirect answers with a 3xx status, so it fails the 200 test below and gives no offer.
  request.followRedirects = false;
  const HttpResponse response = HttpClient::send(request);
  if (response.status != 200) return std::nullopt;
  return UpdateCheckService::offerOf(response.body);
}

}  // namespace

Task<std::optional<AppUpdateInfo>> UpdateCheckService::checkForUpdate() {
  return runInBackground([]() -> std::optional<AppUpdateInfo> {
    try {
      return fetchOffer();
    } catch (const std::exception&) {
      // Catches throws from the request itself; parse and member errors are already caught in
      // offerOf.
      return std::nullopt;  // every failure means no offer
    }
  });
}

std::string UpdateCheckService::updateHost() {
  const char* configured = std::getenv(kUpdateHostVariable);
  // An empty variable counts as unset.
  std::string host = configured && *configured ? configured : kMakersUpdateHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

std::optional<AppUpdateInfo> UpdateCheckService::offerOf(std::string_view manifestText) {
  try {
    return offerOfManifest(parseNestingBoundedJson<nlohmann::json>(manifestText));
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  } catch (const JsonTextError&) {
    return std::nullopt;
  }
}

bool UpdateCheckService::isRemoteVersionNewer(std::string_view remote) {
  const auto running = parseVersionParts(kRunningVersion);
  const auto offered = parseVersionParts(remote);
  const std::size_t length = std::max(running.size(), offered.size());
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint64_t mine = i < running.size() ? running[i] : 0;
    const std::uint64_t theirs = i < offered.size() ? offered[i] : 0;
    // The first differing part decides: "1.10" against "1.9" compares 10 with 9, so it is newer.
    // Equal texts, or ones differing only by trailing zero parts ("1.4" against "1.4.0"), fall
    // through to false.
    if (theirs != mine) return theirs > mine;
  }
  return false;
}

std::vector<std::uint64_t> UpdateCheckService::parseVersionParts(std::string_view text) {
  // Without a "+", find gives npos and substr keeps the whole text; "2.1+build5" becomes "2.1".
  // Empty text yields the single part 0.
  const std::string_view core = text.substr(0, text.find('+'));
  std::vector<std::uint64_t> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = core.find('.', start);
    // With no further dot, the length is npos and the last part runs to the end.
    parts.push_back(versionPart(core.substr(start, dot == std::string_view::npos ? dot : dot - start)));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::optional<std::string> UpdateCheckService::downloadUrlForPlatform(const nlohmann::json& manifest) {
  return manifestTextMember(manifest, "linux_url");
}

}  // namespace vandrelle
