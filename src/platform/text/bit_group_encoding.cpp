/*
 * Shifts each byte into a bit buffer and writes a symbol whenever at least `bitsPerSymbol` bits
 * are waiting, then pads the leftover bits.
 */
#include "platform/text/bit_group_encoding.h"

namespace vandrelle {

std::string encodeBitGroups(std::string_view bytes, std::string_view alphabet, int bitsPerSymbol) {
  const unsigned mask = (1u << bitsPerSymbol) - 1;
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (unsigned char byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= bitsPerSymbol) {
      out += alphabet[(buffer >> (bits - bitsPerSymbol)) & mask];
      bits -= bitsPerSymbol;
    }
  }
  // Leftover bits move to the top of one last group. Two bytes at 6 bits leave 4 bits, shifted
  // left by 2, so they make a third symbol.
  if (bits > 0) out += alphabet[(buffer << (bitsPerSymbol - bits)) & mask];
  return out;
}

}  // namespace vandrelle
