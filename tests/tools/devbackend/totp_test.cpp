/*
 * Checks the code functions against published SHA-1 vectors at eight and six digits. It also
 * checks that the acceptance window is one 30-second step on either side of the given time, and
 * that a secret's base32 encoding round-trips.
 */
#include "tools/devbackend/totp.h"

#include <gtest/gtest.h>

#include "tools/devbackend/dev_crypto.h"

namespace vandrelle::devbackend {
namespace {

// RFC 6238 appendix B, SHA-1 rows: the key is the ASCII text
// "12345678901234567890"; six-digit codes are the last six of the eight.
struct TotpCase {
  std::int64_t unixSeconds;
  const char* eightDigits;
};
constexpr TotpCase kRfc6238Sha1Cases[] = {
    {59, "94287082"},         {1111111109, "07081804"}, {1111111111, "14050471"},
    {1234567890, "89005924"}, {2000000000, "69279037"}, {20000000000, "65353130"},
};
constexpr char kRfcKey[] = "12345678901234567890";

TEST(Totp, MatchesTheRfc6238Sha1Vectors) {
  for (const auto& c : kRfc6238Sha1Cases) {
    EXPECT_EQ(c.eightDigits, totpCode(kRfcKey, c.unixSeconds, 8)) << c.unixSeconds;
    // Without a digit count the code has six digits, which is the eight-digit vector minus its
    // first two characters: 94287082 gives 287082.
    EXPECT_EQ(std::string(c.eightDigits).substr(2), totpCode(kRfcKey, c.unixSeconds)) << c.unixSeconds;
  }
}

TEST(Totp, AcceptsOneStepEitherSideAndNoFurther) {
  const std::int64_t now = 1111111111;
  EXPECT_TRUE(totpCodeAccepted(kRfcKey, totpCode(kRfcKey, now - 30), now));
  EXPECT_TRUE(totpCodeAccepted(kRfcKey, totpCode(kRfcKey, now + 30), now));
  // At now - 90 the code is three steps back, beyond the one-step window, so it is refused.
  EXPECT_FALSE(totpCodeAccepted(kRfcKey, totpCode(kRfcKey, now - 90), now));
  EXPECT_FALSE(totpCodeAccepted(kRfcKey, "12345", now));
}

TEST(Totp, Base32SecretsRoundTrip) {
  EXPECT_EQ("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ", base32Encode(kRfcKey));
  // Decoding also accepts lowercase letters.
  EXPECT_EQ(kRfcKey, base32Decode("gezdgnbvgy3tqojqgezdgnbvgy3tqojq"));
}

}  // namespace
}  // namespace vandrelle::devbackend
