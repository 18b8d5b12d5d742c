#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/async/executor.h"
#include "platform/files/atomic_file.h"
#include "platform/text/utf8_validation.h"

namespace vandrelle {
namespace {

[[noreturn]] void failWithSystemError(const char* what, const std::filesystem::path& path, int error) {
  throw std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

// Closes a descriptor at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string readAllBytes(const std::filesystem::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) failWithSystemError("Cannot open", path, errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) failWithSystemError("Cannot read", path, errno);
  if (S_ISDIR(info.st_mode)) failWithSystemError("Cannot read", path, EISDIR);
  std::string bytes;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      failWithSystemError("Cannot read", path, errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

const char* utf16Name(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return "UTF-16 (little-endian)";
  if (bytes.starts_with("\xFE\xFF")) return "UTF-16 (big-endian)";
  return nullptr;
}

// UTF-16 without a byte-order mark: in more than half of the first byte
// pairs exactly one byte is NUL, always the same one. Its NULs are valid
// UTF-8, so without this check such a file reads as text whose every other
// character is NUL.
const char* unmarkedUtf16Name(std::string_view bytes) {
  const std::size_t pairs = std::min<std::size_t>(bytes.size(), 4096) / 2;
  std::size_t highNul = 0;
  std::size_t lowNul = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    const bool first = bytes[2 * i] == '\0';
    const bool second = bytes[2 * i + 1] == '\0';
    if (second && !first) ++highNul;
    if (first && !second) ++lowNul;
  }
  if (2 * highNul > pairs) return "UTF-16 (little-endian)";
  if (2 * lowNul > pairs) return "UTF-16 (big-endian)";
  return nullptr;
}

void requireUtf8(const std::filesystem::path& path, std::string_view bytes) {
  if (const char* encoding = utf16Name(bytes)) {
    throw std::runtime_error("Cannot read " + path.string() + ": it is " + encoding +
                             " text (it begins with a UTF-16 byte-order mark); save it as UTF-8 and try again");
  }
  if (const char* encoding = unmarkedUtf16Name(bytes)) {
    throw std::runtime_error("Cannot read " + path.string() + ": it is " + encoding +
                             " text (without a byte-order mark); save it as UTF-8 and try again");
  }
  if (const auto offset = invalidUtf8Offset(bytes)) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[*offset]));
    throw std::runtime_error("Cannot read " + path.string() + ": it is not UTF-8 text (byte " + byte +
                             " at offset " + std::to_string(*offset) + "); save it as UTF-8 and try again");
  }
}

// The mode a new file gets from open(2): 0666 under the umask. The umask is
// read from /proc, since umask(2) can only be read by changing it, which
// would race with other threads creating files.
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:")) return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 0644;  // the usual umask 022, when /proc does not tell
}

// The file a write replaces: a symbolic link's final target, else the path.
std::filesystem::path replacedFile(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_symlink(path, error)) {
    const auto target = std::filesystem::weakly_canonical(path, error);
    if (!error) return target;
  }
  return path;
}

}  // namespace

std::string readTextFileBlocking(const std::filesystem::path& path) {
  std::string bytes = readAllBytes(path);
  requireUtf8(path, bytes);
  return bytes;
}

void writeTextFileBlocking(const std::filesystem::path& path, std::string_view text) {
  const auto target = replacedFile(path);
  struct stat info {};
  const mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : newFileMode();
  writeFileAtomically(target, text, mode);
}

Task<std::string> readTextFile(std::filesystem::path path) {
  return runInBackground([path = std::move(path)] { return readTextFileBlocking(path); });
}

Task<void> writeTextFile(std::filesystem::path path, std::string text) {
  return runInBackground([path = std::move(path), text = std::move(text)] { writeTextFileBlocking(path, text); });
}

}  // namespace vandrelle
