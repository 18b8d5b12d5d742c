#pragma once

#include <functional>
#include <memory>

#include "platform/async/task.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_ref.h"
#include "platform/state/sourced_provider.h"
#include "platform/state/sourced_provider_family.h"

namespace vandrelle {

// The element of a future provider: runs its computation on first use and
// again on invalidation or when a watched provider changes. While it runs
// again the previous value stays, marked loading; a result that arrives after
// a newer run started is dropped.
template <class T>
class FutureElement : public ProviderElement<AsyncValue<T>> {
 public:
  using Compute = std::function<Task<T>(Ref&)>;

  FutureElement(ProviderContainer& container, Compute compute)
      : ProviderElement<AsyncValue<T>>(container), compute_(std::move(compute)) {}

 protected:
  void build() override {
    const auto& held = this->current();
    this->setValue(held ? held->reloading() : AsyncValue<T>::loading());
    const unsigned run = ++runs_;
    Ref ref(this->container(), *this);
    deliverWhenDone(startRun(ref), run);
  }

 private:
  // A computation that throws before handing back its task fails the run.
  Task<T> startRun(Ref& ref) {
    try {
      return compute_(ref);
    } catch (...) {
      return Task<T>::fromException(std::current_exception());
    }
  }

  void deliverWhenDone(const Task<T>& task, unsigned run) {
    std::weak_ptr<ProviderElementBase> weak = this->weak_from_this();
    task.then(
        [weak, run](T value) {
          if (auto alive = weak.lock())
            static_cast<FutureElement&>(*alive).finish(run, AsyncValue<T>::data(std::move(value)));
        },
        [weak, run](std::exception_ptr error) {
          if (auto alive = weak.lock()) {
            auto& self = static_cast<FutureElement&>(*alive);
            self.finish(run, self.current()->withError(error));
          }
        });
  }

  void finish(unsigned run, AsyncValue<T> outcome) {
    if (run == runs_) this->setValue(std::move(outcome));
  }

  Compute compute_;
  unsigned runs_ = 0;
};

// A provider holding the result of an asynchronous computation.
//   const FutureProvider<int> answerProvider([](Ref& ref) { return computeAnswer(); });
template <class T>
class FutureProvider : public SourcedProvider<FutureElement<T>, Task<T>> {
 public:
  using SourcedProvider<FutureElement<T>, Task<T>>::SourcedProvider;
};

// One future provider per key value.
template <class T, class Key>
class FutureProviderFamily : public SourcedProviderFamily<FutureElement<T>, Key, Task<T>> {
 public:
  using SourcedProviderFamily<FutureElement<T>, Key, Task<T>>::SourcedProviderFamily;
};

}  // namespace vandrelle
