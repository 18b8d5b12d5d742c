#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/app_update_info.h"
#include "app/services/application_version.h"
#include "platform/async/task.h"

namespace vandrelle {

// Asks the maker's download host whether a newer version than the running
// one is published. The manifest is "/latest.json" on the update host, a
// run-time setting: the environment variable VANDRELLE_UPDATE_HOST (scheme
// and host, such as "http://127.0.0.1:8080"), read on every check; the
// maker's host over HTTPS when unset. The check is quiet: no network, a slow
// answer (over kManifestTimeout), a status other than 200, a body that is not
// a JSON object, or a `version` or `linux_url` that is missing, empty or not
// text all mean no offer, and nothing is logged.
//
// Version texts compare part by part (see parseVersionParts), a missing part
// counting as 0, so "1.0.0.1" is newer than "1.0.0" and "1" is not.
//
// Threads: any; the request runs on the background executor.
class UpdateCheckService {
 public:
  UpdateCheckService() = delete;

  // The running version, as the update check compares and reports it.
  static constexpr const char* kRunningVersion = kApplicationVersion;
  static constexpr char kManifestPath[] = "/latest.json";
  static constexpr char kUpdateHostVariable[] = "VANDRELLE_UPDATE_HOST";
  static constexpr std::chrono::milliseconds kManifestTimeout{8000};

  // The offer, or nothing; never fails.
  static Task<std::optional<AppUpdateInfo>> checkForUpdate();

  // Scheme and host of the manifest, without a trailing "/".
  static std::string updateHost();

  // The offer a manifest's text makes against the running version, or nothing.
  static std::optional<AppUpdateInfo> offerOf(std::string_view manifestText);

  // Whether `remote` is newer than kRunningVersion.
  static bool isRemoteVersionNewer(std::string_view remote);

  // The text before the first "+" split at every "."; a part counts only when
  // it is all digits and fits 64 bits, otherwise it is 0 ("1.0.1-beta" gives
  // 1, 0, 0). Never throws.
  static std::vector<std::uint64_t> parseVersionParts(std::string_view text);

  // The text under `linux_url`; nothing when absent. Throws when it is not text.
  static std::optional<std::string> downloadUrlForPlatform(const nlohmann::json& manifest);
};

}  // namespace vandrelle
