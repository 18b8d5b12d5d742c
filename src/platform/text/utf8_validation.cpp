#include "platform/text/utf8_validation.h"

#include <cstdint>
#include <cstring>

namespace vandrelle {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence that starts at `at`, or 0. The
// second byte's range rules out overlong forms, surrogates and code points
// beyond U+10FFFF (the table of well-formed sequences of the Unicode standard).
std::size_t sequenceLength(const unsigned char* at, std::size_t left) {
  const unsigned char lead = at[0];
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < length || at[1] < low || at[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!isContinuation(at[i])) return 0;
  return length;
}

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
    if (data[at] < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = sequenceLength(data + at, size - at);
    if (length == 0) return at;
    at += length;
  }
  return std::nullopt;
}

}  // namespace vandrelle
