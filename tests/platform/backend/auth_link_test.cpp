/*
 * Tests helpers of the auth sign-in flow: taking the code query parameter from a callback link,
 * making the PKCE challenge and verifier, and reading the claims from the middle part of a JWT.
 */
#include "platform/backend/auth_link.h"

#include <gtest/gtest.h>

#include "platform/backend/base64_url.h"
#include "platform/backend/jwt_claims.h"
#include "platform/backend/pkce.h"

namespace vandrelle {
namespace {

struct LinkCase {
  const char* link;
  std::optional<std::string> code;
};

// The code is percent-decoded, so a%2Bb gives a+b, and a fragment is not part of it. An empty,
// missing or differently named parameter gives no code.
const LinkCase kLinkCases[] = {
    {"vandrelle://auth-callback?code=abc123&type=signup", "abc123"},
    {"https://example.com/welcome?type=recovery&code=a%2Bb", "a+b"},
    {"vandrelle://auth-callback?code=xyz#fragment", "xyz"},
    {"vandrelle://auth-callback?error=access_denied", std::nullopt},
    {"vandrelle://auth-callback?code=", std::nullopt},
    {"vandrelle://auth-callback", std::nullopt},
    {"vandrelle://auth-callback?auth_code=nope", std::nullopt},
};

TEST(AuthLink, TakesTheCodeQueryParameter) {
  for (const auto& c : kLinkCases) EXPECT_EQ(c.code, authCodeOfLink(c.link)) << c.link;
}

TEST(Pkce, ChallengeMatchesTheRfc7636Example) {
  // This pair is the RFC 7636 example, so matching it shows the challenge is made as that
  // standard's S256 method does.
  EXPECT_EQ("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM",
            pkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"));
}

TEST(Pkce, VerifiersAreFreshUnreservedTextsOfTheirLength) {
  const auto first = newPkceVerifier();
  EXPECT_EQ(kPkceVerifierLength, first.size());
  // Only unreserved characters may appear: letters, digits and - . _ ~.
  EXPECT_EQ(std::string::npos,
            first.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"));
  // Two calls must give different texts, so a verifier is never reused.
  EXPECT_NE(first, newPkceVerifier());
}

TEST(JwtClaims, ReadsTheMiddlePartAndRefusesOtherShapes) {
  // Only the base64url middle part is decoded; x and y are never read.
  const auto token = "x." + base64UrlEncode(R"({"sub":"u1","aal":"aal2"})") + ".y";
  EXPECT_EQ("aal2", decodeJwtClaims(token)["aal"]);
  // Each of these is refused: two parts, four parts, a middle part that is not base64url, and
  // claims that decode to an array rather than an object.
  for (const std::string& bad : std::vector<std::string>{"a.b", "a.b.c.d", "a.!!.c", "a." + base64UrlEncode("[1]") + ".c"})
    EXPECT_THROW(decodeJwtClaims(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace vandrelle
