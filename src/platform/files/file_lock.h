#pragma once

#include <filesystem>

namespace vandrelle {

// An exclusive advisory lock (flock) on a lock file, held for the object's
// lifetime. Processes that take the same lock file before they touch a shared
// file take turns; the lock goes with the process if it dies. The lock file
// is created with mode 0600 when missing and never removed.
//
// Threads: any; blocks until the lock is free. Each object opens its own
// descriptor, so two objects of one process exclude each other too.
class FileLock {
 public:
  // Throws std::runtime_error naming the lock file when it cannot be opened.
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vandrelle
