#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The local server's cryptography, all through OpenSSL: random tokens, hashes
// that keep secrets out of its database, and slow salted password hashes.
// Threads: any.
namespace vandrelle::devbackend {

// `count` random bytes from OpenSSL's generator; throws when it has none.
std::string randomBytes(std::size_t count);
// A random text of `count` random bytes in base64url, for tokens and codes.
std::string randomToken(std::size_t count = 32);
// A random version 4 UUID text.
std::string randomUuid();

// Lower-case hex SHA-256 of `text`: how refresh tokens and one-time codes are
// kept, so the database never holds one that works.
std::string sha256Hex(std::string_view text);
std::string hmacSha256(std::string_view key, std::string_view data);
std::string hmacSha1(std::string_view key, std::string_view data);

// "pbkdf2-sha256$<iterations>$<salt>$<hash>" with a fresh 16-byte salt.
std::string hashPassword(std::string_view password);
// Whether `password` gives `stored` again; false for a malformed `stored`.
bool passwordMatches(std::string_view password, std::string_view stored);

// RFC 4648 base32 without padding, upper case.
std::string base32Encode(std::string_view bytes);
// Accepts upper and lower case, ignores padding and spaces; throws on any
// other character.
std::string base32Decode(std::string_view text);

}  // namespace vandrelle::devbackend
