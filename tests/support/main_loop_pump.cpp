/*
 * Three loops over the default GLib context, each bounded by a steady_clock deadline and never
 * blocking inside an iteration.
 */
#include "tests/support/main_loop_pump.h"

#include <glib.h>

namespace vandrelle::testkit {

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    // Non-blocking iterations with a short nap keep the deadline honest.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(500);
  }
  return true;
}

bool pumpPending(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  // Stops as soon as an iteration dispatches nothing; it returns false only if ready work keeps
  // coming until the deadline.
  while (g_main_context_iteration(nullptr, FALSE)) {
    if (std::chrono::steady_clock::now() >= end) return false;
  }
  return true;
}

void pumpFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
    // Naps for half a millisecond only when nothing was ready, so busy stretches run without
    // delay.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(500);
  }
}

}  // namespace vandrelle::testkit
