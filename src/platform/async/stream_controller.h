#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/async/main_loop.h"
#include "platform/async/stream.h"
#include "platform/async/stream_listener.h"

namespace vandrelle {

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
      if (auto self = weak.lock()) self->deliver(number, [&](const StreamListener<T>& l) { l.give(value); });
    });
  }

  void addError(std::exception_ptr error) {
    std::weak_ptr<StreamController> weak = this->shared_from_this();
    std::lock_guard lock(mutex_);
    const auto number = ++added_;
    MainLoop::post([weak, number, error] {
      if (auto self = weak.lock()) self->deliver(number, [&](const StreamListener<T>& l) { l.fail(error); });
    });
  }

  Subscription listen(ValueHandler onValue, ErrorHandler onError) override {
    auto member = std::make_shared<Member>(std::move(onValue), std::move(onError));
    {
      std::lock_guard lock(mutex_);
      member->joinedAfter = added_;
      members_.push_back(member);
      if (latest_) {
        std::weak_ptr<Member> weakMember = member;
        MainLoop::post([weakMember, value = *latest_] {
          if (auto m = weakMember.lock()) m->listener.give(value);
        });
      }
    }
    std::weak_ptr<StreamController> weak = this->shared_from_this();
    return Subscription([weak, member] {
      member->listener.detach();
      if (auto self = weak.lock()) self->remove(member);
    });
  }

 private:
  struct Member {
    Member(ValueHandler onValue, ErrorHandler onError) : listener(std::move(onValue), std::move(onError)) {}
    StreamListener<T> listener;
    std::uint64_t joinedAfter = 0;  // number of the last addition before it listened
  };

  StreamController() = default;

  // Main loop. Gives addition `number` to every listener that joined before it.
  template <class F>
  void deliver(std::uint64_t number, F call) {
    std::vector<std::shared_ptr<Member>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = members_;
    }
    for (auto& m : snapshot)
      if (m->joinedAfter < number) call(m->listener);
  }

  void remove(const std::shared_ptr<Member>& member) {
    std::lock_guard lock(mutex_);
    std::erase(members_, member);
  }

  mutable std::mutex mutex_;
  std::optional<T> latest_;                       // guarded by mutex_
  std::uint64_t added_ = 0;                       // guarded by mutex_
  std::vector<std::shared_ptr<Member>> members_;  // guarded by mutex_
};

}  // namespace vandrelle
