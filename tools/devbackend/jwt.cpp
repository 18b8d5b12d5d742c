/*
 * Signs and checks HS256 tokens. The header is a fixed base64url JSON, and the signature is the
 * base64url HMAC-SHA256 of header and claims joined by a dot. Checking recomputes that signature
 * and compares it before it looks at exp.
 */
#include "tools/devbackend/jwt.h"

#include <openssl/crypto.h>

#include <stdexcept>

#include "platform/backend/base64_url.h"
#include "platform/backend/jwt_claims.h"
#include "tools/devbackend/dev_crypto.h"

namespace vandrelle::devbackend {
namespace {

const std::string& encodedHeader() {
  // Encoded once. Verification requires a token to begin with exactly this text, so a token with
  // any other header, such as another alg, is refused.
  static const std::string header = base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
  return header;
}

}  // namespace

std::string signJwt(const nlohmann::json& claims, std::string_view secret) {
  const auto signingInput = encodedHeader() + "." + base64UrlEncode(claims.dump());
  return signingInput + "." + base64UrlEncode(hmacSha256(secret, signingInput));
}

std::optional<nlohmann::json> verifiedJwtClaims(std::string_view token, std::string_view secret,
                                                std::int64_t nowUnix) {
  nlohmann::json claims;
  try {
    claims = decodeJwtClaims(token);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  const auto lastDot = token.rfind('.');
  const auto signingInput = token.substr(0, lastDot);
  if (!signingInput.starts_with(encodedHeader() + ".")) return std::nullopt;
  const auto expected = base64UrlEncode(hmacSha256(secret, signingInput));
  const auto given = token.substr(lastDot + 1);
  // The lengths are compared first because CRYPTO_memcmp needs equal sizes; its running time does
  // not depend on where the bytes differ.
  if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0)
    return std::nullopt;
  if (!claims.contains("exp") || !claims["exp"].is_number_integer() || claims["exp"].get<std::int64_t>() <= nowUnix)
    return std::nullopt;
  return claims;
}

}  // namespace vandrelle::devbackend
