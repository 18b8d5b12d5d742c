#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vandrelle {

// At most this many characters of a server's text reach an error or a log.
inline constexpr std::size_t kMaxServerTextCharacters = 200;

// `text` as an error may show it: up to its first line break, other control
// characters as spaces, at most `maxCharacters` UTF-8 characters (never a
// character cut in half). A server's page of HTML or a stack trace thus never
// floods a status line or the log.
std::string oneLineOfServerText(std::string_view text, std::size_t maxCharacters = kMaxServerTextCharacters);

}  // namespace vandrelle
