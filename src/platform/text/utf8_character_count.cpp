/*
 * Counts every byte not of the form 10xxxxxx, so "é" (two bytes) counts once.
 */
#include "platform/text/utf8_character_count.h"

#include <algorithm>

namespace vandrelle {

std::size_t utf8CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace vandrelle
