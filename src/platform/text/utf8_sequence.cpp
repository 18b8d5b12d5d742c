/*
 * Checks one multi-byte sequence: the lead byte fixes the length and the allowed range of the
 * second byte, and every later byte must be a continuation byte.
 */
#include "platform/text/utf8_sequence.h"

namespace vandrelle {
namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

}  // namespace

// The well-formed byte sequences of the Unicode standard (its table 3-7).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const std::size_t left = text.size() - at;
  // `at` must lie inside `text`, since the lead byte is read before any length check.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (inRange(lead, 0xC2, 0xDF)) length = 2;
  else if (inRange(lead, 0xE0, 0xEF)) {
    length = 3;
    // E0 and F0 narrow the second byte to reject overlong forms, ED rejects surrogates, and F4
    // rejects code points above U+10FFFF.
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (inRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  }
  // C0, C1, F5 and above, and continuation bytes leave length 0. `left < length` is tested before
  // byte(1) is read, so a cut-off sequence never reads past the text.
  if (length == 0 || left < length || !inRange(byte(1), secondLow, secondHigh)) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!inRange(byte(i), 0x80, 0xBF)) return 0;
  return length;
}

}  // namespace vandrelle
