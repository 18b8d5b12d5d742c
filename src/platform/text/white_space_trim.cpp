/*
 * Trims Unicode white space by decoding code points with ICU's macros, forward from the start and
 * backward from the end, and returns a view into the input.
 */
#include "platform/text/white_space_trim.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vandrelle {
namespace {

constexpr UChar32 kTrimByteOrderMark = 0xFEFF;

// ICU decodes an ill-formed sequence to a negative value, which counts as not white space, so
// trimming stops there.
bool isWhiteSpace(UChar32 c) { return c == kTrimByteOrderMark || (c >= 0 && u_isUWhiteSpace(c)); }

}  // namespace

std::string_view trimWhiteSpace(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::int32_t start = 0;
  while (start < length) {
    std::int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    if (!isWhiteSpace(c)) break;
    start = next;
  }
  std::int32_t end = length;
  while (end > start) {
    std::int32_t previous = end;
    UChar32 c = 0;
    // The backward step is bounded by `start`, so it never re-reads what the forward scan kept.
    // Text of only white space skips this loop and yields an empty view.
    U8_PREV(bytes, start, previous, c);
    if (!isWhiteSpace(c)) break;
    end = previous;
  }
  return utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace vandrelle
