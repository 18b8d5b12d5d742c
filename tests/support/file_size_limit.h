#pragma once

#include <sys/resource.h>

namespace vandrelle::testkit {

// Caps the size of any file this process writes while the object lives, so
// that a write fails the way a full disk makes it fail (SIGXFSZ is ignored
// meanwhile, so the write returns an error instead of ending the process).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = nullptr;
};

}  // namespace vandrelle::testkit
