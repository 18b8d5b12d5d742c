/*
 * Finds where UTF-8 breaks by skipping ASCII eight bytes at a time and passing each non-ASCII lead
 * byte to utf8SequenceLength.
 */
#include "platform/text/utf8_validation.h"

#include <cstdint>
#include <cstring>

#include "platform/text/utf8_sequence.h"

namespace vandrelle {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

}  // namespace

std::optional<std::size_t> invalidUtf8Offset(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // Runs of ASCII, eight bytes at a time: most text is mostly ASCII.
    if (size - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, data + at, 8);
      if ((word & kHighBits) == 0) {
        at += 8;
        continue;
      }
    }
    // A word with any high bit falls back to single bytes, so ASCII bytes in front of the
    // non-ASCII one are still stepped over.
    if (data[at] < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = utf8SequenceLength(bytes, at);
    // The offset is that of the lead byte, even when a later byte of its sequence is the bad one.
    if (length == 0) return at;
    at += length;
  }
  return std::nullopt;
}

}  // namespace vandrelle
