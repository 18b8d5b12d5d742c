#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <utility>

#include "platform/async/stream_source.h"
#include "platform/async/task.h"

namespace vandrelle {

// One listener of a stream source: its two handlers and whether it is still
// attached. A source delivers to a copy of its listener list, so that a
// listener may drop itself or another one; `give` and `fail` check the flag
// at each call, so a listener dropped by an earlier one in the same delivery
// is not called. What a handler throws is logged, so that one failing
// listener neither unwinds through the main loop nor keeps the others from
// their value.
//
// Threads: `give` and `fail` on the main loop; `detach` from any thread.
template <class T>
class StreamListener {
 public:
  using ValueHandler = typename StreamSource<T>::ValueHandler;
  using SharedValueHandler = typename StreamSource<T>::SharedValueHandler;
  using ErrorHandler = typename StreamSource<T>::ErrorHandler;

  StreamListener(ValueHandler onValue, ErrorHandler onError)
      : onValue_(std::move(onValue)), onError_(std::move(onError)) {}
  StreamListener(SharedValueHandler onValue, ErrorHandler onError)
      : onShared_(std::move(onValue)), onError_(std::move(onError)) {}
  StreamListener(const StreamListener&) = delete;
  StreamListener& operator=(const StreamListener&) = delete;

  void detach() { attached_ = false; }
  bool attached() const { return attached_; }

  // A listener of shared values gets its own copy of `value`.
  void give(const T& value) const {
    if (!attached_) return;
    if (onValue_) callSafely([&] { onValue_(value); });
    if (onShared_) callSafely([&] { onShared_(std::make_shared<const T>(value)); });
  }
  // A listener of shared values gets `value` itself.
  void give(const std::shared_ptr<const T>& value) const {
    if (!attached_) return;
    if (onValue_) callSafely([&] { onValue_(*value); });
    if (onShared_) callSafely([&] { onShared_(value); });
  }
  void fail(std::exception_ptr error) const {
    if (attached_ && onError_) callSafely([&] { onError_(error); });
  }

 private:
  template <class F>
  static void callSafely(F&& call) noexcept {
    try {
      call();
    } catch (...) {
      reportUnhandledTaskError(std::current_exception());
    }
  }

  const ValueHandler onValue_;
  const SharedValueHandler onShared_;
  const ErrorHandler onError_;
  std::atomic<bool> attached_{true};
};

}  // namespace vandrelle
