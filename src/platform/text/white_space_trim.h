#pragma once

#include <string_view>

namespace vandrelle {

// `utf8` without leading and trailing white space by the Unicode rules (the
// White_Space characters, such as the no-break space, and the byte-order
// mark), as text read from files may carry it.
//
// Threads: any.
std::string_view trimWhiteSpace(std::string_view utf8);

}  // namespace vandrelle
