#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// The lower-case form of UTF-8 text by the Unicode rules, independent of any
// locale (so "ÉPARGNE" becomes "épargne"). Invalid UTF-8 sequences become
// U+FFFD.
//
// Threads: any.
std::string toLowerCase(std::string_view utf8);

}  // namespace vandrelle
