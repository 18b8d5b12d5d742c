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

// Shared between the producer (any thread) and the consumers. The outcome is
// written once, under the mutex, before `done`; a continuation reads it after.
template <class T>
struct TaskState : std::enable_shared_from_this<TaskState<T>> {
  using Stored = TaskStored<T>;
  // Runs once the outcome is known: on the settling thread, or at once on the
  // registering thread when the outcome is known already.
  using Continuation = std::function<void(TaskState&)>;

  std::mutex mutex;
  std::condition_variable ready;
  std::optional<Stored> value;              // guarded by mutex until done
  std::exception_ptr error;                 // guarded by mutex until done
  bool done = false;                        // guarded by mutex
  std::vector<Continuation> continuations;  // guarded by mutex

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
    for (auto& c : waiting) runContinuation(c);
  }

  // The one way to register a continuation.
  void onSettled(Continuation continuation) {
    {
      std::lock_guard lock(mutex);
      if (!done) {
        continuations.push_back(std::move(continuation));
        return;
      }
    }
    runContinuation(continuation);
  }

  // The value for one consumer that holds `self`. It moves when `self` is
  // the last handle on the task (nothing can read it afterwards) or when it
  // cannot be copied; otherwise the consumer gets a copy. Checked under the
  // mutex, so every earlier reader has finished with the value.
  static Stored handOver(std::shared_ptr<TaskState> self) {
    std::lock_guard lock(self->mutex);
    if constexpr (std::is_copy_constructible_v<Stored>) {
      if (self.use_count() > 1) return *self->value;
    }
    return std::move(*self->value);
  }

 private:
  // A throwing continuation must not keep the others from the outcome.
  void runContinuation(Continuation& continuation) noexcept {
    try {
      continuation(*this);
    } catch (...) {
      reportUnhandledTaskError(std::current_exception());
    }
  }
};

}  // namespace detail

template <class T>
class Task;

namespace detail {

// What `next` gives for a step returning R: a Task<U> stays a Task<U>, any
// other value V becomes a Task<V>.
template <class R>
struct NextTask {
  using Type = Task<R>;
};
template <class U>
struct NextTask<Task<U>> {
  using Type = Task<U>;
};

}  // namespace detail

// The result of an asynchronous operation: a value of T, or an exception.
//
// `then` delivers the outcome on the main loop (never inline, never on the
// producing thread); `wait` blocks and rethrows, for tests and background code
// only. A Task is a cheap shared handle; copies observe the same outcome. The
// value moves into a `then` continuation when no other handle on the task is
// left by the time it runs (the usual `run(job).then(...)`), and is copied
// only for a task still shared; a value that cannot be copied always moves to
// the continuation.
//
// Threads: complete from any thread; `then` from any thread (the continuation
// always runs on the main loop); `wait` never on the main loop of a running app.
template <class T>
class Task {
 public:
  using Stored = detail::TaskStored<T>;
  using ValueHandler = typename detail::TaskValueHandler<T>::Type;
  using ErrorHandler = std::function<void(std::exception_ptr)>;
  using SettledHandler = std::function<void(const std::optional<Stored>&, std::exception_ptr)>;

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

    // Runs `work` on the calling thread and settles with what it returns or
    // throws: the one way a piece of work hands its outcome to a task.
    template <class F>
    void settleWith(F&& work) const {
      try {
        if constexpr (std::is_void_v<T>) {
          std::forward<F>(work)();
          setValue();
        } else {
          setValue(std::forward<F>(work)());
        }
      } catch (...) {
        setException(std::current_exception());
      }
    }

   private:
    std::shared_ptr<detail::TaskState<T>> state_;
  };

  // Runs `work` at once on the calling thread and captures its outcome.
  template <class F>
  static Task<T> capture(F&& work) {
    Promise promise;
    promise.settleWith(std::forward<F>(work));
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
    state_->onSettled([onValue = std::move(onValue), onError = std::move(onError)](
                          detail::TaskState<T>& settled) mutable {
      MainLoop::post([state = settled.shared_from_this(), onValue = std::move(onValue),
                      onError = std::move(onError)]() mutable {
        deliver(std::move(state), onValue, onError);
      });
    });
    return *this;
  }

  // The next step of a flow: on the main loop, `step` receives the value (or
  // nothing, for a Task<void>) and returns the next value or the next task;
  // the returned task settles with that value, or with the outcome of that
  // task. An error skips `step` and settles the returned task with it, as
  // does an exception `step` throws. So a flow reads top to bottom:
  // `load().next(parse).next(save).then(done, fail)`.
  template <class Step>
  auto next(Step step) const {
    using Result = std::conditional_t<std::is_void_v<T>, std::invoke_result<Step>, std::invoke_result<Step, T>>;
    using NextTask = typename detail::NextTask<typename Result::type>::Type;
    typename NextTask::Promise promise;
    then(
        [promise, step = std::move(step)](auto&&... value) mutable {
          continueWith(promise, [&] { return step(std::forward<decltype(value)>(value)...); });
        },
        [promise](std::exception_ptr error) { promise.setException(error); });
    return promise.task();
  }

  // Calls `onSettled` with the outcome on the thread that completes the task,
  // or at once on the calling thread when it is complete already. For short,
  // non-blocking hand-offs between worker threads that must not wait for the
  // main loop; anything that touches application state uses `then`.
  const Task& whenSettled(SettledHandler onSettled) const {
    state_->onSettled([onSettled = std::move(onSettled)](detail::TaskState<T>& settled) {
      onSettled(settled.value, settled.error);
    });
    return *this;
  }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  template <class U>
  friend class Task;

  // Settles `promise` with what `produce` returns: a value at once, a task
  // when it settles; an exception settles it with that error.
  template <class Promise, class Produce>
  static void continueWith(const Promise& promise, Produce&& produce) {
    using Produced = std::invoke_result_t<Produce>;
    try {
      if constexpr (std::is_void_v<Produced>) {
        produce();
        promise.setValue();
      } else if constexpr (std::is_same_v<typename detail::NextTask<Produced>::Type, Produced>) {
        produce().then([promise](auto&&... value) { promise.setValue(std::move(value)...); },
                       [promise](std::exception_ptr error) { promise.setException(error); });
      } else {
        promise.setValue(produce());
      }
    } catch (...) {
      promise.setException(std::current_exception());
    }
  }

  // Main loop: hands the outcome to one `then` continuation.
  static void deliver(std::shared_ptr<detail::TaskState<T>> state, const ValueHandler& onValue,
                      const ErrorHandler& onError) {
    if (state->error) {
      if (onError) onError(state->error);
      return;
    }
    if constexpr (std::is_void_v<T>) {
      if (onValue) onValue();
    } else {
      auto value = detail::TaskState<T>::handOver(std::move(state));
      if (onValue) onValue(std::move(value));
    }
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace vandrelle
