#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrelle {

// The PKCE code of a confirmation or reset link ("...?code=<code>&..."), the
// value of its "code" query parameter, percent-decoded; nullopt when the
// link carries none.
// Threads: any.
std::optional<std::string> authCodeOfLink(std::string_view link);

}  // namespace vandrelle
