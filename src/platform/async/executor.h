#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/async/task.h"

namespace vandrelle {

// A small fixed pool of threads for blocking work off the main loop (HTTP,
// file I/O, waiting on database tasks in background code).
//
// Threads: `submit` and `run` from any thread. Jobs must not touch GTK.
// The process-wide pool lives until exit; its destructor joins the threads.
class Executor {
 public:
  explicit Executor(std::size_t threads);
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  static Executor& background();

  void submit(std::function<void()> job);

  // Runs `work` on the pool; its value or exception arrives in the task.
  template <class F>
  auto run(F work) -> Task<std::invoke_result_t<F>> {
    using T = std::invoke_result_t<F>;
    typename Task<T>::Promise promise;
    submit([promise, work = std::move(work)]() mutable { promise.settleWith(work); });
    return promise.task();
  }

 private:
  void workLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;  // guarded by mutex_
  bool stopping_ = false;                   // guarded by mutex_
  std::vector<std::thread> threads_;
};

// Shorthand for Executor::background().run(work).
template <class F>
auto runInBackground(F work) {
  return Executor::background().run(std::move(work));
}

}  // namespace vandrelle
