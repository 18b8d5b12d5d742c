/*
 * Upper-cases the first code point of UTF-8 text with ICU's simple case mapping and copies the
 * bytes after it unchanged.
 */
#include "platform/format/first_letter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace vandrelle {

std::string upperCaseFirst(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::int32_t next = 0;
  UChar32 first = 0;
  if (length == 0) return {};
  // U8_NEXT moves `next` past the first code point and sets `first` negative for an ill-formed
  // sequence; `next` then marks where the unchanged tail begins.
  U8_NEXT(bytes, next, length, first);
  if (first < 0) return std::string(utf8);
  // Simple case mapping keeps one character one character ("ß" stays).
  const UChar32 upper = u_toupper(first);
  char encoded[U8_MAX_LENGTH];
  std::int32_t size = 0;
  U8_APPEND_UNSAFE(reinterpret_cast<std::uint8_t*>(encoded), size, upper);
  return std::string(encoded, static_cast<std::size_t>(size)) + std::string(utf8.substr(static_cast<std::size_t>(next)));
}

}  // namespace vandrelle
