#pragma once

#include <functional>
#include <memory>

#include "platform/async/stream.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_ref.h"
#include "platform/state/sourced_provider.h"
#include "platform/state/sourced_provider_family.h"

namespace vandrelle {

// The element of a stream provider: mirrors the latest element of the stream
// that its `open` function gives. It listens while watched; when the last
// watcher goes it stops listening (a query stream then stops re-running) and
// keeps the last value; a new watcher makes it listen again. A read while
// nobody watches listens until the next element arrives.
//
// Streams deliver on the main loop, never inside `listen`.
template <class T>
class StreamElement : public ProviderElement<AsyncValue<T>> {
 public:
  using Open = std::function<Stream<T>(Ref&)>;

  StreamElement(ProviderContainer& container, Open open)
      : ProviderElement<AsyncValue<T>>(container), open_(std::move(open)) {}

  bool listening() const { return subscription_.active(); }

 protected:
  void build() override {
    const auto& held = this->current();
    this->setValue(held ? held->reloading() : AsyncValue<T>::loading());
    subscription_.reset();
    Ref ref(this->container(), *this);
    try {
      stream_ = open_(ref);
    } catch (...) {
      stream_ = Stream<T>();
      this->setValue(this->current()->withError(std::current_exception()));
      return;
    }
    subscribe();
  }

  void watchersResumed() override {
    if (!subscription_.active()) subscribe();
  }
  void watchersGone() override { subscription_.reset(); }

 private:
  void subscribe() {
    if (!stream_) return;
    std::weak_ptr<ProviderElementBase> weak = this->weak_from_this();
    // Shared: the provider holds the stream's own result, not a copy of it.
    subscription_ = stream_.listenShared(
        [weak](const std::shared_ptr<const T>& value) {
          if (auto alive = weak.lock()) static_cast<StreamElement&>(*alive).receive(AsyncValue<T>::shared(value));
        },
        [weak](std::exception_ptr error) {
          if (auto alive = weak.lock()) {
            auto& self = static_cast<StreamElement&>(*alive);
            self.receive(self.current()->withError(error));
          }
        });
  }

  void receive(AsyncValue<T> next) {
    if (this->watcherCount() == 0) subscription_.reset();
    this->setValue(std::move(next));
  }

  Open open_;
  Stream<T> stream_;
  Subscription subscription_;
};

// A provider mirroring a stream.
//   const StreamProvider<int> countProvider([](Ref&) { return connection.watch<int>(...); });
template <class T>
class StreamProvider : public SourcedProvider<StreamElement<T>, Stream<T>> {
 public:
  using SourcedProvider<StreamElement<T>, Stream<T>>::SourcedProvider;
};

// One stream provider per key value.
template <class T, class Key>
class StreamProviderFamily : public SourcedProviderFamily<StreamElement<T>, Key, Stream<T>> {
 public:
  using SourcedProviderFamily<StreamElement<T>, Key, Stream<T>>::SourcedProviderFamily;
};

}  // namespace vandrelle
