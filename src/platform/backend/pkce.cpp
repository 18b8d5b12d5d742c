/*
 * Makes the PKCE verifier from kernel random bytes mapped onto the 66 unreserved characters, and
 * its S256 challenge by hashing the verifier with GLib's SHA-256 and base64url-encoding the
 * digest. The two functions share no state, so a verifier and its challenge can be computed on any
 * thread.
 */
#include "platform/backend/pkce.h"

#include <glib.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/backend/base64_url.h"

namespace vandrelle {
namespace {

// Bytes from the kernel's random source, which is seeded once the system
// has started.
unsigned char randomByte() {
  unsigned char byte = 0;
  ssize_t got = 0;
  do {
    // With flags 0, getrandom waits until the pool is seeded. A signal that interrupts it gives -1
    // with EINTR, so the call is repeated rather than failed.
    got = getrandom(&byte, 1, 0);
  } while (got < 0 && errno == EINTR);
  if (got != 1)
    throw std::runtime_error(std::string("No random bytes available for the PKCE verifier: ") + std::strerror(errno));
  return byte;
}

}  // namespace

std::string newPkceVerifier() {
  static constexpr char kUnreserved[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  static constexpr unsigned kCount = sizeof(kUnreserved) - 1;
  std::string verifier;
  while (verifier.size() < kPkceVerifierLength) {
    // With 66 characters, 256 % 66 is 58, so bytes 198 to 255 are drawn again and bytes 0 to 197
    // map exactly three times onto each character.
    const unsigned char byte = randomByte();
    // Dropping the top of the range keeps every character equally likely.
    if (byte < 256 - 256 % kCount) verifier += kUnreserved[byte % kCount];
  }
  return verifier;
}

std::string pkceChallenge(std::string_view verifier) {
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                  &g_checksum_free);
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(verifier.data()),
                    static_cast<gssize>(verifier.size()));
  std::array<guint8, 32> digest{};
  // The length goes in as the buffer's size and comes back as the digest's real length, 32 for
  // SHA-256.
  gsize length = digest.size();
  g_checksum_get_digest(checksum.get(), digest.data(), &length);
  return base64UrlEncode(std::string_view(reinterpret_cast<const char*>(digest.data()), length));
}

}  // namespace vandrelle
