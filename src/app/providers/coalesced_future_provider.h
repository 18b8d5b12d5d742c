#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "platform/async/task.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_family.h"
#include "platform/state/provider_ref.h"
#include "platform/state/single_provider.h"

namespace vandrelle {

// A future provider whose recomputations fold together: every rebuild (an
// invalidation, a change of a watched provider) first waits for `settle`,
// and only the newest rebuild after the wait computes. Rebuilds that arrive
// while it waits, or while the wait's own notifications are delivered, join
// that one computation; a rebuild during a computation starts another after
// its own wait, and the older result is dropped.
//
// The source runs in the rebuild itself, so what it watches stays watched
// throughout; it gives the computation to start once settled. Like a future
// provider, the value is loading at first and keeps the previous value,
// marked loading, while it computes again.
//
// Threads: main loop only.
template <class T>
class CoalescedFutureElement : public ProviderElement<AsyncValue<T>> {
 public:
  using Computation = std::function<Task<T>()>;
  using Source = std::function<Computation(Ref&)>;
  using Settle = std::function<Task<void>()>;

  CoalescedFutureElement(ProviderContainer& container, Source source, Settle settle)
      : ProviderElement<AsyncValue<T>>(container), source_(std::move(source)), settle_(std::move(settle)) {}

  // How many computations started (tests and benchmarks count them).
  int computationCount() const { return computations_; }

 protected:
  void build() override {
    const auto& held = this->current();
    this->setValue(held ? held->reloading() : AsyncValue<T>::loading());
    Ref ref(this->container(), *this);
    next_ = prepare(ref);
    ++requests_;
    ++runs_;  // a computation under way is outdated from now on
    if (!waiting_) waitForSettling();
  }

 private:
  Computation prepare(Ref& ref) {
    try {
      return source_(ref);
    } catch (...) {
      return [error = std::current_exception()] { return Task<T>::fromException(error); };
    }
  }

  void waitForSettling() {
    waiting_ = true;
    const unsigned requestsBefore = requests_;
    std::weak_ptr<ProviderElementBase> weak = this->weak_from_this();
    auto settled = [weak, requestsBefore] {
      if (auto alive = weak.lock()) static_cast<CoalescedFutureElement&>(*alive).settled(requestsBefore);
    };
    // A failed wait (a closed store) still computes: the computation reports.
    settle_().then(settled, [settled](std::exception_ptr) { settled(); });
  }

  void settled(unsigned requestsBefore) {
    if (requests_ != requestsBefore) {
      waitForSettling();  // more came meanwhile: let their notifications arrive too
      return;
    }
    waiting_ = false;
    ++computations_;
    const unsigned run = runs_;
    std::weak_ptr<ProviderElementBase> weak = this->weak_from_this();
    Task<T> task = start();
    task.then(
        [weak, run](T value) {
          if (auto alive = weak.lock())
            static_cast<CoalescedFutureElement&>(*alive).finish(run, AsyncValue<T>::data(std::move(value)));
        },
        [weak, run](std::exception_ptr error) {
          if (auto alive = weak.lock()) {
            auto& self = static_cast<CoalescedFutureElement&>(*alive);
            self.finish(run, self.current()->withError(error));
          }
        });
  }

  Task<T> start() {
    try {
      return next_();
    } catch (...) {
      return Task<T>::fromException(std::current_exception());
    }
  }

  void finish(unsigned run, AsyncValue<T> outcome) {
    if (run == runs_) this->setValue(std::move(outcome));
  }

  Source source_;
  Settle settle_;
  Computation next_;
  unsigned requests_ = 0;
  unsigned runs_ = 0;
  int computations_ = 0;
  bool waiting_ = false;
};

// The single provider form.
template <class T>
class CoalescedFutureProvider : public SingleProvider<CoalescedFutureElement<T>> {
 public:
  using Element = CoalescedFutureElement<T>;
  CoalescedFutureProvider(typename Element::Source source, typename Element::Settle settle)
      : SingleProvider<Element>([source = std::move(source), settle = std::move(settle)](ProviderContainer& c) {
          return std::make_shared<Element>(c, source, settle);
        }) {}
};

// One such provider per key value.
template <class T, class Key>
class CoalescedFutureProviderFamily : public ProviderFamily<Key, CoalescedFutureElement<T>> {
 public:
  using Element = CoalescedFutureElement<T>;
  using Source = std::function<typename Element::Computation(Ref&, const Key&)>;
  CoalescedFutureProviderFamily(Source source, typename Element::Settle settle)
      : ProviderFamily<Key, Element>(
            [source = std::move(source), settle = std::move(settle)](ProviderContainer& c, const Key& key) {
              return std::make_shared<Element>(c, [source, key](Ref& ref) { return source(ref, key); }, settle);
            }) {}
};

}  // namespace vandrelle
