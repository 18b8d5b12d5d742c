#include "platform/files/application_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace vandrelle {
namespace {

std::mutex idMutex;
std::string identifier;  // guarded by idMutex

std::filesystem::path dataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw std::runtime_error("Cannot find the application-support folder: HOME is not set");
  return std::filesystem::path(home) / ".local" / "share";
}

std::filesystem::path executablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("Cannot find the executable: " + error.message());
  return path;
}

void setPrivateMode(const std::filesystem::path& folder) {
  if (::chmod(folder.c_str(), 0700) != 0) {
    const int reason = errno;
    throw std::runtime_error("Cannot set the mode of " + folder.string() + ": " + std::strerror(reason));
  }
}

// The folder holds the store and the backend session: nobody but the user may
// read it. Another user's folder (a shared set-up) is not ours to change.
std::filesystem::path tightenedIfOwn(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
    setPrivateMode(folder);
  return folder;
}

}  // namespace

void setApplicationId(const std::string& value) {
  std::lock_guard lock(idMutex);
  identifier = value;
}

std::string applicationId() {
  std::lock_guard lock(idMutex);
  return identifier;
}

std::filesystem::path executableDirectory() { return executablePath().parent_path(); }

std::string executableName() { return executablePath().filename().string(); }

std::filesystem::path applicationSupportDirectory() {
  const auto base = dataHome();
  const std::string exe = executableName();
  std::string id = applicationId();
  if (id.empty()) id = exe;
  const auto preferred = base / id;
  std::error_code error;
  if (std::filesystem::is_directory(preferred, error)) return tightenedIfOwn(preferred);
  const auto legacy = base / exe;
  if (std::filesystem::is_directory(legacy, error)) return tightenedIfOwn(legacy);
  std::filesystem::create_directories(base, error);
  if (::mkdir(preferred.c_str(), 0700) != 0) {
    const int reason = errno;
    // Another thread or process may have just made it; anything else in its
    // place (a file) is not a folder to keep data in.
    if (reason != EEXIST || !std::filesystem::is_directory(preferred, error)) {
      throw std::runtime_error("Cannot create the application-support folder " + preferred.string() + ": " +
                               std::strerror(reason));
    }
    return tightenedIfOwn(preferred);
  }
  // The umask may have taken bits away from 0700.
  setPrivateMode(preferred);
  return preferred;
}

}  // namespace vandrelle
