#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/state/provider_container.h"
#include "platform/state/provider_ref.h"
#include "platform/state/single_provider.h"

namespace vandrelle {

template <class N>
class NotifierElement;

// The base of every notifier: an object that owns a provider's value.
// Subclasses give the first value in `build` and change it with `setState`
// (directly or from their own operations); watchers hear of a change only
// when the new value differs from the old one.
//
//   class CounterNotifier : public Notifier<int> {
//    protected:
//     int build(Ref&) override { return 0; }
//   };
//
// Threads: main loop only.
template <class T>
class Notifier {
 public:
  using Value = T;
  virtual ~Notifier() = default;

  const T& state() const {
    if (!element_) throw std::logic_error("notifier used outside its provider");
    return element_->heldValue();
  }
  void setState(T value) {
    if (!element_) throw std::logic_error("notifier used outside its provider");
    element_->assign(std::move(value));
  }

 protected:
  virtual T build(Ref& ref) = 0;

 private:
  template <class N>
  friend class NotifierElement;

  // The element that holds the value; set before the first build.
  struct Holder {
    virtual ~Holder() = default;
    virtual const T& heldValue() = 0;
    virtual void assign(T value) = 0;
  };
  Holder* element_ = nullptr;  // not owned
};

// The element of a notifier provider: owns the notifier made on first use.
template <class N>
class NotifierElement : public ProviderElement<typename N::Value>, private Notifier<typename N::Value>::Holder {
 public:
  using T = typename N::Value;

  NotifierElement(ProviderContainer& container, std::unique_ptr<N> notifier)
      : ProviderElement<T>(container), notifier_(std::move(notifier)) {
    static_cast<Notifier<T>&>(*notifier_).element_ = this;
  }

  N& notifier() {
    this->ensureBuilt();
    return *notifier_;
  }

 protected:
  void build() override {
    Ref ref(this->container(), *this);
    this->setValue(static_cast<Notifier<T>&>(*notifier_).build(ref));
  }

 private:
  const T& heldValue() override { return this->value(); }
  void assign(T value) override { this->setValue(std::move(value)); }

  std::unique_ptr<N> notifier_;
};

// A provider whose value a notifier of type N owns.
//   const NotifierProvider<CounterNotifier> counterProvider;
// `notifierIn(container)` reaches the notifier to call its operations.
template <class N>
class NotifierProvider : public SingleProvider<NotifierElement<N>> {
 public:
  using Make = std::function<std::unique_ptr<N>()>;
  explicit NotifierProvider(Make make = [] { return std::make_unique<N>(); })
      : SingleProvider<NotifierElement<N>>([make = std::move(make)](ProviderContainer& container) {
          return std::make_shared<NotifierElement<N>>(container, make());
        }) {}

  N& notifierIn(ProviderContainer& container) const { return this->elementIn(container).notifier(); }
};

}  // namespace vandrelle
