#pragma once

#include <string>
#include <string_view>

// The proof key of the PKCE flow (RFC 7636, method S256): the client keeps a
// random verifier and sends its challenge; whoever exchanges the code must
// show the verifier again.
// Threads: any.
namespace vandrelle {

inline constexpr std::size_t kPkceVerifierLength = 56;

// A random text of kPkceVerifierLength characters from the unreserved set.
std::string newPkceVerifier();
// base64url(SHA-256(verifier)) without padding.
std::string pkceChallenge(std::string_view verifier);

}  // namespace vandrelle
