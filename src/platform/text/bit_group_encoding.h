#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// The bytes read as one bit string, most significant bit first, cut into
// groups of `bitsPerSymbol` bits (the last one padded with zero bits), each
// written as its symbol of `alphabet` (2^bitsPerSymbol symbols). No "="
// padding: base64url with 6 bits, base32 with 5.
//
// Threads: any.
std::string encodeBitGroups(std::string_view bytes, std::string_view alphabet, int bitsPerSymbol);

}  // namespace vandrelle
