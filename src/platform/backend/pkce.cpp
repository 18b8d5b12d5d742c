#include "platform/backend/pkce.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "platform/backend/base64_url.h"

namespace vandrelle {

std::string newPkceVerifier() {
  static constexpr char kUnreserved[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  static constexpr unsigned kCount = sizeof(kUnreserved) - 1;
  std::string verifier;
  while (verifier.size() < kPkceVerifierLength) {
    unsigned char byte = 0;
    if (RAND_bytes(&byte, 1) != 1) throw std::runtime_error("No random bytes available for the PKCE verifier");
    // Dropping the top of the range keeps every character equally likely.
    if (byte < 256 - 256 % kCount) verifier += kUnreserved[byte % kCount];
  }
  return verifier;
}

std::string pkceChallenge(std::string_view verifier) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(verifier.data(), verifier.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return base64UrlEncode(std::string_view(reinterpret_cast<const char*>(digest), length));
}

}  // namespace vandrelle
