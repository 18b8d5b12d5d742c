#pragma once

#include <time.h>

namespace vandrelle::bench {

// The processor time this process has used so far, all its threads
// together: on a shared machine a wall time alone says more about the other
// programs than about the code measured.
inline double processorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace vandrelle::bench
