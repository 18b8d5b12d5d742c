#include "platform/uuid/uuid.h"

#include <sys/random.h>
#include <uuid/uuid.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vandrelle {
namespace {

// Kernel randomness taken a block at a time: one system call serves 256
// identifiers, where libuuid's own generator makes several calls for each
// (gap filling makes tens of thousands in one run).
class RandomBytes {
 public:
  void take(unsigned char* out, std::size_t count) {
    if (used_ + count > block_.size()) refill();
    std::memcpy(out, block_.data() + used_, count);
    used_ += count;
  }

 private:
  void refill() {
    std::size_t filled = 0;
    while (filled < block_.size()) {
      const ssize_t got = getrandom(block_.data() + filled, block_.size() - filled, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw std::runtime_error(std::string("Cannot read random bytes: ") + std::strerror(errno));
      filled += static_cast<std::size_t>(got);
    }
    used_ = 0;
  }

  std::array<unsigned char, 4096> block_{};
  std::size_t used_ = block_.size();
};

}  // namespace

std::string newUuid() {
  thread_local RandomBytes random;
  uuid_t raw;
  random.take(raw, sizeof raw);
  raw[6] = static_cast<unsigned char>((raw[6] & 0x0f) | 0x40);  // version 4
  raw[8] = static_cast<unsigned char>((raw[8] & 0x3f) | 0x80);  // RFC 4122 variant
  char text[37];
  uuid_unparse_lower(raw, text);
  return text;
}

}  // namespace vandrelle
