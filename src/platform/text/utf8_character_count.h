#pragma once

#include <cstddef>
#include <string_view>

namespace vandrelle {

// The number of characters of UTF-8 text as a person counts them in a field:
// every byte but a continuation byte starts one.
//
// Threads: any.
std::size_t utf8CharacterCount(std::string_view utf8);

}  // namespace vandrelle
