#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/main_loop.h"

namespace vandrelle {

// Logs an error that reached a continuation without an error handler.
void reportUnhandledTaskError(std::exception_ptr error);

namespace detail {

template <class T>
using TaskStored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// std::function<void(void)> is ill-formed, so the void case is spelled apart.
template <class T>
struct TaskValueHandler {
  using Type = std::function<void(T)>;
};
template <>
struct TaskValueHandler<void> {
  using Type = std::function<void()>;
};

// Shared between the producer (any thread) and the consumers.
template <class T>
struct TaskState {
  using Stored = TaskStored<T>;
  using Continuation = std::function<void(const std::optional<Stored>&, std::exception_ptr)>;

  std::mutex mutex;
  std::condition_variable ready;
  std::optional<Stored> value;                 // guarded by mutex
  std::exception_ptr error;                    // guarded by mutex
  bool done = false;                           // guarded by mutex
  std::vector<Continuation> continuations;     // guarded by mutex

  void complete(std::optional<Stored> v, std::exception_ptr e) {
    std::vector<Continuation> waiting;
    {
      std::lock_guard lock(mutex);
      if (done) return;
      value = std::move(v);
      error = e;
      done = true;
      waiting.swap(continuations);
    }
    ready.notify_all();
    for (auto& c : waiting) c(value, error);
  }
};

}  // namespace detail

// The result of an asynchronous operation: a value of T, or an exception.
//
// `then` delivers the outcome on the main loop (never inline, never on the
// producing thread); `wait` blocks and rethrows, for tests and background code
// only. A Task is a cheap shared handle; copies observe the same outcome.
//
// Threads: complete from any thread; `then` from any thread (the continuation
// always runs on the main loop); `wait` never on the main loop of a running app.
template <class T>
class Task {
 public:
  using Stored = detail::TaskStored<T>;
  using ValueHandler = typename detail::TaskValueHandler<T>::Type;
  using ErrorHandler = std::function<void(std::exception_ptr)>;

  class Promise {
   public:
    Promise() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> task() const { return Task<T>(state_); }

    template <class U = T>
      requires(!std::is_void_v<U>)
    void setValue(U value) const {
      state_->complete(Stored(std::move(value)), nullptr);
    }
    template <class U = T>
      requires std::is_void_v<U>
    void setValue() const {
      state_->complete(Stored{}, nullptr);
    }
    void setException(std::exception_ptr error) const { state_->complete(std::nullopt, error); }

   private:
    std::shared_ptr<detail::TaskState<T>> state_;
  };

  // Runs `work` at once on the calling thread and captures its outcome.
  template <class F>
  static Task<T> capture(F&& work) {
    Promise promise;
    try {
      if constexpr (std::is_void_v<T>) {
        work();
        promise.setValue();
      } else {
        promise.setValue(work());
      }
    } catch (...) {
      promise.setException(std::current_exception());
    }
    return promise.task();
  }

  static Task<T> fromException(std::exception_ptr error) {
    Promise promise;
    promise.setException(error);
    return promise.task();
  }

  bool isReady() const {
    std::lock_guard lock(state_->mutex);
    return state_->done;
  }

  // Blocks until the outcome is known; returns the value or rethrows.
  T wait() const {
    std::unique_lock lock(state_->mutex);
    state_->ready.wait(lock, [&] { return state_->done; });
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return *state_->value;
  }

  // Delivers the outcome on the main loop. Without an error handler an error
  // is logged; exceptions thrown by either handler are logged, never rethrown.
  const Task& then(ValueHandler onValue, ErrorHandler onError = reportUnhandledTaskError) const {
    auto deliver = [onValue = std::move(onValue), onError = std::move(onError)](
                       const std::optional<Stored>& value, std::exception_ptr error) {
      // The posted callback owns its copy of the value and hands it over, so a
      // large result is not copied again on the main loop.
      MainLoop::post([onValue, onError, value, error]() mutable {
        if (error) {
          if (onError) onError(error);
          return;
        }
        if constexpr (std::is_void_v<T>) {
          if (onValue) onValue();
        } else {
          if (onValue) onValue(std::move(*value));
        }
      });
    };
    std::unique_lock lock(state_->mutex);
    if (!state_->done) {
      state_->continuations.push_back(std::move(deliver));
      return *this;
    }
    auto value = state_->value;
    auto error = state_->error;
    lock.unlock();
    deliver(value, error);
    return *this;
  }

  using SettledHandler = typename detail::TaskState<T>::Continuation;

  // Calls `onSettled` with the outcome on the thread that completes the task,
  // or at once on the calling thread when it is complete already. For short,
  // non-blocking hand-offs between worker threads that must not wait for the
  // main loop; anything that touches application state uses `then`.
  const Task& whenSettled(SettledHandler onSettled) const {
    std::unique_lock lock(state_->mutex);
    if (!state_->done) {
      state_->continuations.push_back(std::move(onSettled));
      return *this;
    }
    auto value = state_->value;
    auto error = state_->error;
    lock.unlock();
    onSettled(value, error);
    return *this;
  }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace vandrelle
