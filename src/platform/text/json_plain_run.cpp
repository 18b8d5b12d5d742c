#include "platform/text/json_plain_run.h"

#include <cstdint>
#include <cstring>

namespace vandrelle {
namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of a byte is set for some byte of `word` below `limit` (at
// most 0x80) when there is one, and for none when there is none.
constexpr std::uint64_t bytesBelow(std::uint64_t word, unsigned limit) {
  return (word - kEveryByte * limit) & ~word & kHighBits;
}

constexpr std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char value) {
  return bytesBelow(word ^ (kEveryByte * value), 1);
}

bool holdsOnlyPlainBytes(std::uint64_t word) {
  return ((word & kHighBits) | bytesBelow(word, 0x20) | bytesEqualTo(word, '"') | bytesEqualTo(word, '\\')) == 0;
}

}  // namespace

std::size_t endOfPlainJsonRun(std::string_view text, std::size_t from) {
  std::size_t at = from;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if (!holdsOnlyPlainBytes(word)) break;
  }
  while (at < text.size() && isPlainJsonByte(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

}  // namespace vandrelle
