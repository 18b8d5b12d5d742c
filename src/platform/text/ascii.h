#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// Case and white space by the ASCII rules, whatever the process's locale: the
// C library's classification and case mapping follow LC_CTYPE, and under a
// Turkish locale "i" does not upper-case to "I". Bytes outside ASCII (parts of
// UTF-8 sequences included) are left as they are. For text in any script,
// use toLowerCase (lower_case.h).
//
// Threads: any.

constexpr bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiLetter(char c) { return isAsciiUpper(c) || isAsciiLower(c); }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char asciiLower(char c) { return isAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return isAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

std::string asciiLowerCase(std::string_view text);
std::string asciiUpperCase(std::string_view text);

// `text` without leading and trailing ASCII white space.
std::string_view trimAsciiSpace(std::string_view text);

}  // namespace vandrelle
