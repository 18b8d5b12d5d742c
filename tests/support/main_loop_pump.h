#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>

namespace vandrelle::testkit {

// Iterates the default GLib main context until `condition` holds or the
// deadline passes; returns whether it held. The deadline is a safety net for
// a broken test, not a speed check.
bool pumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Runs what the main context has ready now until an iteration finds nothing
// to run; returns whether that happened before the deadline. For checks that
// something did not happen: work already queued (idle callbacks, posted
// results, events) has run by then.
bool pumpPending(std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Iterates the main context for `duration`, running whatever is due. For
// background code that gives no signal; screen tests wait on a condition.
void pumpFor(std::chrono::milliseconds duration);

// Waits on a task while keeping the main loop running, so that continuations
// and stream deliveries happen; returns the task's value or rethrows. A task
// still running at the deadline throws std::runtime_error rather than hang.
template <class TaskType>
auto pumpWait(const TaskType& task, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
  if (!pumpUntil([&] { return task.isReady(); }, deadline))
    throw std::runtime_error("The task did not finish before the deadline");
  return task.wait();
}

}  // namespace vandrelle::testkit
