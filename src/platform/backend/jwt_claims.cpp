/*
 * Splits a token at its two dots, base64url-decodes the middle part and parses it under the
 * nesting bound, giving the claims object; each failing step throws std::invalid_argument.
 */
#include "platform/backend/jwt_claims.h"

#include <stdexcept>

#include "platform/backend/base64_url.h"
#include "platform/backend/nesting_bounded_json.h"

namespace vandrelle {

nlohmann::json decodeJwtClaims(std::string_view token) {
  const auto first = token.find('.');
  // The second dot is sought only after a first one was found, so npos marks fewer than two dots;
  // a third dot means more than three parts. For "a.b.c", first is 1, second is 3, and the payload
  // is "b".
  const auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
    throw std::invalid_argument("The access token is not a JSON web token");
  const auto payload = base64UrlDecode(token.substr(first + 1, second - first - 1));
  if (!payload) throw std::invalid_argument("The access token's claims are not base64url");
  auto claims = parseNestingBoundedJsonOrDiscarded<nlohmann::json>(*payload);
  if (!claims.is_object()) throw std::invalid_argument("The access token's claims are not a JSON object");
  return claims;
}

}  // namespace vandrelle
