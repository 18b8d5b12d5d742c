#pragma once

#include <string_view>

namespace vandrelle {

// An amount as banks write it: decimal comma or point, grouping by "," or
// ".", a leading minus (U+2212 counts as one) or enclosing brackets for a
// negative value; other characters (currency signs, letters, spaces) are
// ignored. "1.234,56" and "1,234.56" give 1234.56, "12,50" 12.5, "1,234"
// 1234, "1.234.567" 1234.567, "(1,234.50)" -1234.5, "€ -45" -45, "12-" 12.
// Gives 0 when nothing can be read ("", "abc", "1,234,56").
//
// Threads: any.
double parseFlexibleNumber(std::string_view text);

}  // namespace vandrelle
