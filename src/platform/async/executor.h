#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/async/task.h"

namespace vandrelle {

// Work offered to a pool that has stopped: the program is ending, and a task
// that waits on it gets this error instead of waiting for threads that are
// gone.
class ExecutorStopped : public std::runtime_error {
 public:
  ExecutorStopped() : std::runtime_error("The background threads have stopped: the program is ending") {}
};

// A small fixed pool of threads for blocking work off the main loop (HTTP,
// file I/O, waiting on database tasks in background code).
//
// Stopping (`stop`, the destructor, or exit for a process-wide pool) lets the
// jobs already queued run, then joins the threads; work offered from then on
// is refused with ExecutorStopped, so a job of another pool that waits on it
// ends instead of waiting for ever.
//
// Threads: `submit`, `run` and `stop` from any thread. Jobs must not touch
// GTK. A process-wide pool (`background`, `stoppedAtExit`) is never freed:
// exit stops it in the order pools were made, last made first, and a call
// that comes later still finds it, stopped. A job that may block for long
// (a network transfer) gives up once `exiting` turns true, so the join at
// exit does not wait out its time-outs.
class Executor {
 public:
  explicit Executor(std::size_t threads);
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  static Executor& background();
  // A process-wide pool of `threads` threads, stopped at exit.
  static Executor& stoppedAtExit(std::size_t threads);
  // Whether the process has begun stopping its process-wide pools at exit.
  static bool exiting();

  // Queues `job`; throws ExecutorStopped once the pool has stopped.
  void submit(std::function<void()> job);

  // Runs `work` on the pool; its value or exception arrives in the task, and
  // ExecutorStopped when the pool has stopped.
  template <class F>
  auto run(F work) -> Task<std::invoke_result_t<F>> {
    using T = std::invoke_result_t<F>;
    typename Task<T>::Promise promise;
    if (!offer([promise, work = std::move(work)]() mutable { promise.settleWith(work); }))
      promise.setException(std::make_exception_ptr(ExecutorStopped()));
    return promise.task();
  }

  // Runs the jobs queued so far, refuses later ones and joins the threads.
  void stop();

 private:
  // Queues `job` unless the pool has stopped; says whether it did.
  bool offer(std::function<void()> job);
  void workLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;  // guarded by mutex_
  bool stopping_ = false;                   // guarded by mutex_
  std::vector<std::thread> threads_;        // joined by the first `stop`, under stopMutex_
  std::mutex stopMutex_;
};

// Shorthand for Executor::background().run(work).
template <class F>
auto runInBackground(F work) {
  return Executor::background().run(std::move(work));
}

}  // namespace vandrelle
