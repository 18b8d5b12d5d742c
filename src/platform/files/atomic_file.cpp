/*
 * Replaces a file's content so that readers see either the old bytes or the new ones.
 * writeFileAtomically writes to a uniquely named hidden file in the same folder, fsyncs it and
 * renames it over the target. The hidden name is ".", the target's file name, "." and six
 * characters from mkstemp. removeAbandonedTemporaries deletes leftovers of exactly that shape.
 * readWholeFile reads a file back in binary mode.
 */
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vandrelle {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// ".<name>." followed by the six characters mkstemp puts in place of XXXXXX.
constexpr std::size_t kUniqueSuffixLength = 6;

std::string temporaryPrefix(const std::filesystem::path& target) {
  // Built by appending: GCC 12 warns falsely on "literal" + std::string here.
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += '.';
  return prefix;
}

bool isTemporaryOf(const std::string& name, const std::string& prefix) {
  // The length check keeps out longer names that share the prefix: for "notes.json",
  // ".notes.json.a1B2c3" matches but ".notes.json.old.txt" does not.
  return name.size() == prefix.size() + kUniqueSuffixLength && name.starts_with(prefix);
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view content, mode_t mode) {
  std::string hidden = temporaryPrefix(target);
  hidden += std::string(kUniqueSuffixLength, 'X');
  std::string pattern = (target.parent_path() / hidden).string();
  // mkstemp fills in the XXXXXX in place and creates the file exclusively, so concurrent writers
  // never share a temporary.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) fail("Cannot create a temporary file beside", target, errno);
  const std::filesystem::path temporary = pattern;
  auto abandon = [&](const char* what) {
    // errno is saved first because close and unlink may overwrite it.
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    fail(what, target, error);
  };
  if (::fchmod(fd, mode) != 0) abandon("Cannot set the mode of");
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      // A signal that interrupts the write is retried; a short write just advances the pointer and
      // loops.
      if (errno == EINTR) continue;
      abandon("Cannot write");
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // Flushing before the rename keeps a crash from leaving the renamed file empty or partial.
  if (::fsync(fd) != 0) abandon("Cannot flush");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("Cannot close", target, error);
  }
  // On failure the target is unchanged and only the temporary is removed.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("Cannot replace", target, error);
  }
}

std::size_t removeAbandonedTemporaries(const std::filesystem::path& target) {
  const std::string prefix = temporaryPrefix(target);
  std::size_t removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (isTemporaryOf(name, prefix) && entry.is_regular_file(error) && std::filesystem::remove(entry.path(), error)) {
      ++removed;
    }
  }
  return removed;
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open " + path.string() + ": " + std::strerror(errno));
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw std::runtime_error("Cannot read " + path.string());
  return buffer.str();
}

}  // namespace vandrelle
