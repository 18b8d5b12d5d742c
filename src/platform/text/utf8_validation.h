#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vandrelle {

// The offset of the first byte where `bytes` stops being well-formed UTF-8
// (an overlong form, a surrogate, a code point above U+10FFFF, a stray or
// missing continuation byte), or nullopt when all of it is well formed.
// A NUL byte is well formed.
//
// Threads: any.
std::optional<std::size_t> invalidUtf8Offset(std::string_view bytes);

}  // namespace vandrelle
