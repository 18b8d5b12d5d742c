#pragma once

#include <cstddef>
#include <string_view>

namespace vandrelle {

// Whether a JSON string holds `byte` as it is, with nothing to check: not a
// quote, a backslash, a control character, nor a byte of a multi-byte UTF-8
// sequence.
constexpr bool isPlainJsonByte(unsigned char byte) { return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\'; }

// Where the run of plain bytes (above) that starts at `from` ends: the index
// of the first byte that is not plain, or `text.size()`. Eight bytes are
// tested at a time, so the long plain runs of a sync document (tens of
// megabytes) pass several times faster than byte by byte.
//
// Threads: any.
std::size_t endOfPlainJsonRun(std::string_view text, std::size_t from);

}  // namespace vandrelle
