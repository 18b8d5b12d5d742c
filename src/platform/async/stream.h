#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/async/task.h"

namespace vandrelle {

// Calls one listener; what it throws is logged, so that one failing listener
// neither unwinds through the main loop nor keeps the others from their value.
template <class F>
void callListener(F&& call) noexcept {
  try {
    call();
  } catch (...) {
    reportUnhandledTaskError(std::current_exception());
  }
}

// Keeps one listener attached; destroying or resetting it detaches.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  ~Subscription() { reset(); }
  Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      cancel_ = std::move(other.cancel_);
      other.cancel_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void reset() {
    if (cancel_) {
      auto cancel = std::move(cancel_);
      cancel_ = nullptr;
      cancel();
    }
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// A source of values over time, delivered on the main loop.
template <class T>
class StreamSource {
 public:
  using ValueHandler = std::function<void(const T&)>;
  using ErrorHandler = std::function<void(std::exception_ptr)>;
  virtual ~StreamSource() = default;
  virtual Subscription listen(ValueHandler onValue, ErrorHandler onError) = 0;
};

// A shared handle to a stream. Listeners are called on the main loop only.
template <class T>
class Stream {
 public:
  using ValueHandler = typename StreamSource<T>::ValueHandler;
  using ErrorHandler = typename StreamSource<T>::ErrorHandler;

  Stream() = default;
  explicit Stream(std::shared_ptr<StreamSource<T>> source) : source_(std::move(source)) {}

  Subscription listen(ValueHandler onValue, ErrorHandler onError = reportUnhandledTaskError) const {
    if (!source_) throw std::logic_error("Stream::listen on a stream with no source");
    return source_->listen(std::move(onValue), std::move(onError));
  }
  explicit operator bool() const { return static_cast<bool>(source_); }

 private:
  std::shared_ptr<StreamSource<T>> source_;
};

// A broadcast stream fed by `add`/`addError` from any thread; a new listener
// first receives the latest value, when there is one, and then only what was
// added after it joined (never an older value still on its way).
//
// Threads: `add` from any thread (delivery hops through MainLoop::post, in
// the order added); listeners run on the main loop.
template <class T>
class StreamController : public StreamSource<T>,
                         public std::enable_shared_from_this<StreamController<T>> {
 public:
  using typename StreamSource<T>::ValueHandler;
  using typename StreamSource<T>::ErrorHandler;

  static std::shared_ptr<StreamController> create() {
    return std::shared_ptr<StreamController>(new StreamController());
  }

  Stream<T> stream() { return Stream<T>(this->shared_from_this()); }

  std::optional<T> latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
  }

  void add(T value) {
    std::weak_ptr<StreamController> weak = this->shared_from_this();
    // Posting under the lock keeps the main loop's order the order of `add`.
    std::lock_guard lock(mutex_);
    latest_ = value;
    const auto number = ++added_;
    MainLoop::post([weak, number, value = std::move(value)] {
      if (auto self = weak.lock())
        self->deliver(number, [&](Listener& l) { if (l.onValue) l.onValue(value); });
    });
  }

  void addError(std::exception_ptr error) {
    std::weak_ptr<StreamController> weak = this->shared_from_this();
    std::lock_guard lock(mutex_);
    const auto number = ++added_;
    MainLoop::post([weak, number, error] {
      if (auto self = weak.lock())
        self->deliver(number, [&](Listener& l) { if (l.onError) l.onError(error); });
    });
  }

  Subscription listen(ValueHandler onValue, ErrorHandler onError) override {
    auto listener = std::make_shared<Listener>(Listener{std::move(onValue), std::move(onError), 0});
    {
      std::lock_guard lock(mutex_);
      listener->joinedAfter = added_;
      listeners_.push_back(listener);
      if (latest_) {
        std::weak_ptr<Listener> weakListener = listener;
        MainLoop::post([weakListener, value = *latest_] {
          if (auto l = weakListener.lock(); l && l->onValue) l->onValue(value);
        });
      }
    }
    std::weak_ptr<StreamController> weak = this->shared_from_this();
    return Subscription([weak, listener] {
      if (auto self = weak.lock()) self->remove(listener);
    });
  }

 private:
  struct Listener {
    ValueHandler onValue;
    ErrorHandler onError;
    std::uint64_t joinedAfter;  // number of the last addition before it listened
  };

  StreamController() = default;

  // Main loop. Gives addition `number` to every listener that joined before it.
  template <class F>
  void deliver(std::uint64_t number, F call) {
    std::vector<std::shared_ptr<Listener>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = listeners_;
    }
    for (auto& l : snapshot)
      if (l->joinedAfter < number) callListener([&] { call(*l); });
  }

  void remove(const std::shared_ptr<Listener>& listener) {
    std::lock_guard lock(mutex_);
    std::erase(listeners_, listener);
  }

  mutable std::mutex mutex_;
  std::optional<T> latest_;                            // guarded by mutex_
  std::uint64_t added_ = 0;                            // guarded by mutex_
  std::vector<std::shared_ptr<Listener>> listeners_;  // guarded by mutex_
};

}  // namespace vandrelle
