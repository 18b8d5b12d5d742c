#include "bench/bench_size.h"

#include <cstdlib>
#include <string_view>

namespace vandrelle::bench {

bool checkRun() {
  const char* value = std::getenv("VANDRELLE_BENCH_CHECK");
  return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

int sizeFor(int full, int small) { return checkRun() ? small : full; }

}  // namespace vandrelle::bench
