/*
 * Computes one-time codes from a key and a time; totpCodeAccepted tries totpCode at the current
 * step and at each neighbouring step, comparing in constant time.
 */
#include "tools/devbackend/totp.h"

#include <openssl/crypto.h>

#include "tools/devbackend/dev_crypto.h"

namespace vandrelle::devbackend {

std::string totpCode(std::string_view secret, std::int64_t unixSeconds, int digits) {
  // Step number: with 30-second steps, 95 seconds gives 95 / 30 = 3.
  const auto counter = static_cast<std::uint64_t>(unixSeconds / kTotpStepSeconds);
  std::string message(8, '\0');
  for (int i = 7; i >= 0; --i) message[7 - i] = static_cast<char>((counter >> (8 * i)) & 0xFF);
  const auto mac = hmacSha1(secret, message);
  // The last MAC byte's low four bits give an offset of 0 to 15, which keeps the four bytes read
  // inside the 20-byte SHA-1 MAC.
  const auto offset = static_cast<unsigned char>(mac.back()) & 0x0F;
  const std::uint32_t binary = ((static_cast<unsigned char>(mac[offset]) & 0x7F) << 24) |
                               (static_cast<unsigned char>(mac[offset + 1]) << 16) |
                               (static_cast<unsigned char>(mac[offset + 2]) << 8) |
                               static_cast<unsigned char>(mac[offset + 3]);
  std::uint32_t modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  auto code = std::to_string(binary % modulus);
  // Pads with leading zeros up to `digits`, so 4217 becomes 004217.
  return std::string(static_cast<std::size_t>(digits) - code.size(), '0') + code;
}

bool totpCodeAccepted(std::string_view secret, std::string_view code, std::int64_t unixSeconds) {
  if (code.size() != 6) return false;
  bool accepted = false;
  // All three steps are compared without stopping at the first match.
  for (std::int64_t step = -1; step <= 1; ++step) {
    const auto expected = totpCode(secret, unixSeconds + step * kTotpStepSeconds);
    accepted |= CRYPTO_memcmp(expected.data(), code.data(), code.size()) == 0;
  }
  return accepted;
}

}  // namespace vandrelle::devbackend
