/*
 * Lowers the soft file-size limit and ignores SIGXFSZ for the object's life, then restores both on
 * destruction.
 */
#include "tests/support/file_size_limit.h"

#include <csignal>

namespace vandrelle::testkit {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &previous_);
  previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
  // Copying previous_ keeps the hard limit, so only the soft cap changes.
  rlimit limited = previous_;
  limited.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &previous_);
  std::signal(SIGXFSZ, previousSignal_);
}

}  // namespace vandrelle::testkit
