/*
 * Wraps OpenSSL for the local server. Random bytes become tokens and version 4 UUIDs, and SHA-256
 * and HMAC digests come back as hex or raw bytes. Passwords are stored as a self-describing PBKDF2
 * record that passwordMatches splits and recomputes. Base32 encoding goes through the shared
 * bit-group encoder, while decoding is done here by hand.
 */
#include "tools/devbackend/dev_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/backend/base64_url.h"
#include "platform/text/bit_group_encoding.h"

namespace vandrelle::devbackend {
namespace {

constexpr int kPasswordIterations = 120000;
constexpr std::size_t kPasswordHashBytes = 32;
constexpr char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// Returns the raw MAC bytes, as many as the digest gives: 32 for SHA-256 and 20 for SHA-1.
std::string hmac(const EVP_MD* digest, std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(digest, key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), out, &length))
    throw std::runtime_error("HMAC failed");
  return std::string(reinterpret_cast<char*>(out), length);
}

// Always yields kPasswordHashBytes of output, and passwordMatches rejects a stored hash of any
// other length.
std::string pbkdf2(std::string_view password, std::string_view salt, int iterations) {
  std::string out(kPasswordHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), static_cast<int>(out.size()), reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return out;
}

// Keeps empty parts: "a$$b" gives "a", "" and "b", and an empty text gives one empty part, so a
// stored record with an extra or missing field fails the count of four.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::string randomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    throw std::runtime_error("No random bytes available");
  return out;
}

std::string randomToken(std::size_t count) { return base64UrlEncode(randomBytes(count)); }

std::string randomUuid() {
  auto bytes = randomBytes(16);
  // Sets the version nibble to 4 and the two variant bits to 10, as RFC 4122 lays out for a random
  // UUID.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 hex layout.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out;
}

std::string sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // Each byte becomes two hex digits, high nibble first: 0xAB gives "ab".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0F];
  }
  return out;
}

std::string hmacSha256(std::string_view key, std::string_view data) { return hmac(EVP_sha256(), key, data); }
std::string hmacSha1(std::string_view key, std::string_view data) { return hmac(EVP_sha1(), key, data); }

std::string hashPassword(std::string_view password) {
  // A fresh salt per call makes the same password hash differently each time; the salt travels in
  // the record so passwordMatches can recompute.
  const auto salt = randomBytes(16);
  return "pbkdf2-sha256$" + std::to_string(kPasswordIterations) + "$" + base64UrlEncode(salt) + "$" +
         base64UrlEncode(pbkdf2(password, salt, kPasswordIterations));
}

bool passwordMatches(std::string_view password, std::string_view stored) {
  const auto parts = splitAt(stored, '$');
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
  int iterations = 0;
  // The count must fill the whole field and be positive; the stored count is used, so records made
  // with another count still verify.
  const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
  if (error != std::errc() || end != parts[1].data() + parts[1].size() || iterations <= 0) return false;
  const auto salt = base64UrlDecode(parts[2]);
  const auto expected = base64UrlDecode(parts[3]);
  if (!salt || !expected || expected->size() != kPasswordHashBytes) return false;
  const auto actual = pbkdf2(password, *salt, iterations);
  // CRYPTO_memcmp takes the same time wherever the bytes differ; both sides are kPasswordHashBytes
  // long here, checked above.
  return CRYPTO_memcmp(actual.data(), expected->data(), actual.size()) == 0;
}

std::string base32Encode(std::string_view bytes) { return encodeBitGroups(bytes, kBase32Alphabet, 5); }

std::string base32Decode(std::string_view text) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=' || c == ' ') continue;
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a';
    else if (c >= '2' && c <= '7') value = c - '2' + 26;
    if (value < 0) throw std::invalid_argument("Not a base32 text");
    // Bits pile up five at a time and leave in whole bytes, and since fewer than 8 stay pending,
    // unsigned overflow of the high bits does no harm. "MY" gives 12 and 24, ten bits, so one byte
    // 0x66 ("f") comes out and the last two bits are dropped.
    buffer = (buffer << 5) | static_cast<unsigned>(value);
    bits += 5;
    if (bits >= 8) {
      out += static_cast<char>((buffer >> (bits - 8)) & 0xFF);
      bits -= 8;
    }
  }
  return out;
}

}  // namespace vandrelle::devbackend
