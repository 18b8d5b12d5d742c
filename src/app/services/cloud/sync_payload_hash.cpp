/*
 * Hashes bytes with 32-bit FNV-1a in pieces and renders the state as eight lower-case hex digits,
 * which SyncService::hashPayload does for one whole text.
 */
#include "app/services/cloud/sync_payload_hash.h"

#include "app/services/cloud/sync_service.h"

namespace vandrelle {

PayloadHash& PayloadHash::add(std::string_view bytes) {
  auto value = value_;
  for (const char byte : bytes) {
    value ^= static_cast<unsigned char>(byte);
    value *= kPrime;  // unsigned: modulo 2^32
  }
  value_ = value;
  return *this;
}

std::string PayloadHash::hex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7, rest = 0; i >= 0; --i, ++rest)
    text[static_cast<std::size_t>(i)] = kDigits[(value_ >> (4 * rest)) & 0xfu];
  return text;
}

std::string SyncService::hashPayload(std::string_view text) { return PayloadHash().add(text).hex(); }

}  // namespace vandrelle
