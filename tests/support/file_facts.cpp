/*
 * Filesystem facts for tests: how many entries a folder holds, and a path's permission bits.
 */
#include "tests/support/file_facts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>

namespace vandrelle::testkit {

std::size_t entriesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  // When stat fails, the test gets a non-fatal failure and the zeroed info gives mode 0.
  EXPECT_EQ(0, ::stat(path.c_str(), &info)) << path;
  // Keeps permission, setuid, setgid and sticky bits; drops the file type.
  return info.st_mode & 07777;
}

}  // namespace vandrelle::testkit
