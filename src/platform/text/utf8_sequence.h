#pragma once

#include <cstddef>
#include <string_view>

namespace vandrelle {

// The length (2 to 4) of the well-formed UTF-8 sequence that starts at
// `text[at]`, a byte of 0x80 or above; 0 when it is not one (a stray
// continuation byte, an overlong form, a surrogate, a code point above
// U+10FFFF, or a sequence cut off by the end of `text`).
//
// Threads: any.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace vandrelle
