#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vandrelle {

// 32-bit FNV-1a over bytes, fed in pieces: the hash of the sync document is
// taken over several parts of it without joining them into one text.
// `hex()` is the form the backend row keeps: 8 lower-case hexadecimal digits.
//
// Threads: a value; any thread.
class PayloadHash {
 public:
  static constexpr std::uint32_t kOffsetBasis = 2166136261u;
  static constexpr std::uint32_t kPrime = 16777619u;

  // Goes on from a state that value() gave after some bytes, as if those
  // bytes were added again.
  static PayloadHash resumedFrom(std::uint32_t value) {
    PayloadHash hash;
    hash.value_ = value;
    return hash;
  }

  PayloadHash& add(std::string_view bytes);
  std::uint32_t value() const { return value_; }
  std::string hex() const;

 private:
  std::uint32_t value_ = kOffsetBasis;
};

}  // namespace vandrelle
