#pragma once

#include <chrono>
#include <functional>

namespace vandrelle::testing {

// Iterates the default GLib main context until `condition` holds or the
// deadline passes; returns whether it held. The deadline is a safety net for
// a broken test, not a speed check.
bool pumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Iterates the main context for `duration`, running whatever is due.
void pumpFor(std::chrono::milliseconds duration);

// Waits on a task while keeping the main loop running, so that continuations
// and stream deliveries happen; returns the task's value or rethrows.
template <class TaskType>
auto pumpWait(const TaskType& task, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
  pumpUntil([&] { return task.isReady(); }, deadline);
  return task.wait();
}

}  // namespace vandrelle::testing
