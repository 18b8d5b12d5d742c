#pragma once

#include <optional>
#include <string>
#include <string_view>

// Base64url (RFC 4648 section 5) without padding, the alphabet of JSON web
// tokens and PKCE challenges.
// Threads: any.
namespace vandrelle {

std::string base64UrlEncode(std::string_view bytes);
// Accepts text with or without "=" padding; nullopt for any other character
// or an impossible length.
std::optional<std::string> base64UrlDecode(std::string_view text);

}  // namespace vandrelle
