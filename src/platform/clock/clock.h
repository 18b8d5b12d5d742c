#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace vandrelle {

// A local wall-clock time with no zone, as the store keeps dates.
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

// The process's notion of "now", injectable so that tests fix it.
//
// `now()` is the local time in the process's time zone (TZ respected);
// `setNowForTesting` pins it until `reset`. `utcNow()` follows the same pin.
// `sleepFor` blocks the calling thread, unless a test installed a sleeper
// (which usually records the wait and advances the pinned time instead).
//
// Threads: any; the pinned value and the sleeper are guarded.
class Clock {
 public:
  static LocalDateTime now();
  static std::chrono::system_clock::time_point utcNow();
  static void setNowForTesting(LocalDateTime fixed);
  // Clears the pinned time and the sleeper.
  static void reset();

  static void sleepFor(std::chrono::microseconds duration);
  static void setSleeperForTesting(std::function<void(std::chrono::microseconds)> sleeper);

  // Conversions between local wall time and instants, through the C library's
  // time-zone rules (localtime_r). A local time that occurs twice (the hour
  // repeated when clocks go back) is its earlier instant; one that never
  // occurs (skipped when clocks go forward) is read with the offset before the
  // change, so 02:30 on a spring-forward night is the instant of 03:30. The
  // answer depends on the time alone, never on earlier conversions.
  static std::chrono::system_clock::time_point toInstant(LocalDateTime local);
  static LocalDateTime toLocal(std::chrono::system_clock::time_point instant);
  static std::int64_t toEpochMilliseconds(LocalDateTime local);
  static LocalDateTime fromEpochMilliseconds(std::int64_t milliseconds);
  // The local time of an instant in microseconds since the epoch, which
  // reaches far beyond the system clock's nanoseconds (the years 1678 to 2262).
  static LocalDateTime fromEpochMicroseconds(std::int64_t microseconds);
};

}  // namespace vandrelle
