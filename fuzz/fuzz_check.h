#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vandrelle::fuzz {

// A property of the reader under test that an input broke: says which and
// aborts, so that libFuzzer keeps the input as the fault's witness.
[[noreturn]] inline void failProperty(std::string_view what) {
  std::fprintf(stderr, "Property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void requireProperty(bool holds, std::string_view what) {
  if (!holds) failProperty(what);
}

}  // namespace vandrelle::fuzz
