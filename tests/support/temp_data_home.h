#pragma once

#include <filesystem>

#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {

// A fresh temporary folder that XDG_DATA_HOME points at for the lifetime of
// the object; the previous value is restored and the folder removed after.
class TempDataHome {
 public:
  TempDataHome();
  ~TempDataHome();
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The application-support folder that the lookup gives inside this home.
  std::filesystem::path supportDirectory() const;

 private:
  std::filesystem::path path_;
  ScopedEnvironmentVariable dataHome_;
};

// A temporary folder removed at the end of its scope.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vandrelle::testkit
