#pragma once

#include <string>

namespace vandrelle {

// An offer of a newer published version, as the update check found it:
// the manifest's version (trimmed), the running version, and the manifest's
// Linux download link as given.
struct AppUpdateInfo {
  std::string latestVersion;
  std::string currentVersion;
  std::string downloadUrl;

  bool operator==(const AppUpdateInfo&) const = default;
};

}  // namespace vandrelle
