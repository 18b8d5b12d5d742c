/*
 * Cuts a server's text to one displayable line, counting UTF-8 characters by their lead bytes.
 */
#include "platform/backend/server_text.h"

namespace vandrelle {
namespace {

bool continuesCharacter(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string oneLineOfServerText(std::string_view text, std::size_t maxCharacters) {
  std::string line;
  std::size_t characters = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r') break;
    // Continuation bytes are not counted, so the cut always lands before a lead byte.
    if (!continuesCharacter(byte) && ++characters > maxCharacters) break;
    line += byte < 0x20 || byte == 0x7F ? ' ' : c;
  }
  return line;
}

}  // namespace vandrelle
