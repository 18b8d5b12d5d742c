/*
 * Takes an exclusive flock on a lock file in the constructor and releases it in the destructor by
 * closing the descriptor.
 */
#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vandrelle {

FileLock::FileLock(const std::filesystem::path& lockFile) {
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) throw std::runtime_error("Cannot open the lock file " + lockFile.string() + ": " + std::strerror(errno));
  // Waits until the lock is free; a signal retries the wait, and any other error closes the
  // descriptor and throws.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd_);
    throw std::runtime_error("Cannot lock " + lockFile.string() + ": " + std::strerror(error));
  }
}

// Closing the descriptor releases the lock.
FileLock::~FileLock() { ::close(fd_); }

}  // namespace vandrelle
