#pragma once

#include <string_view>

namespace vandrelle {

// Whether `text` as a whole matches ^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$,
// in one pass without recursion, so a pasted text of any length is checked
// in linear time and constant stack (std::regex recurses per character and
// can overflow the stack on a long paste).
//
// Threads: any.
bool matchesEmailPattern(std::string_view text);

}  // namespace vandrelle
