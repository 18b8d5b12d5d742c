#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// `utf8` with its first character in upper case by the Unicode rules and the
// rest unchanged: "checking" gives "Checking", "line_of_credit"
// "Line_of_credit", "épargne" "Épargne"; empty text stays empty. A first
// character that is not well-formed UTF-8 is left as it is.
//
// Threads: any.
std::string upperCaseFirst(std::string_view utf8);

}  // namespace vandrelle
