/*
 * Sizes benchmarks from the environment: a check run means VANDRELLE_BENCH_CHECK is present,
 * non-empty and not "0", and sizeFor then picks the small size.
 */
#include "bench/bench_size.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace vandrelle::bench {

bool checkRun() {
  const char* value = std::getenv("VANDRELLE_BENCH_CHECK");
  return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

int sizeFor(int full, int small) { return checkRun() ? small : full; }

int sizeFromEnvironment(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  if (value == nullptr) return otherwise;
  int size = 0;
  const std::string_view text(value);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  // Empty, signed, partly numeric, zero or overflowing values all give otherwise; "12x" stops
  // parsing at x, so it does too.
  return error == std::errc() && end == text.data() + text.size() && size > 0 ? size : otherwise;
}

}  // namespace vandrelle::bench
