#pragma once

#include <sigc++/connection.h>
#include <sigc++/functors/slot.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "platform/state/provider_element.h"

namespace vandrelle {

// The scope that holds every provider's live element. The application makes
// one at its root; tests make their own. A provider comes to life in a
// container the first time it is used there and lives as long as the
// container.
//
// A provider definition `P` (see FutureProvider, StreamProvider,
// NotifierProvider and the families) exposes `Value`, `elementIn(container)`
// and `invalidateIn(container)`.
//
// Threads: main loop only.
class ProviderContainer {
 public:
  ProviderContainer() = default;
  // Elements go in any order; their dependencies disconnect as they do, and a
  // late task result for a gone element is dropped by its weak handle.
  ~ProviderContainer() = default;
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;

  // The current value, once; starts the provider when it is not running.
  template <class P>
  const typename P::Value& read(const P& provider) {
    return provider.elementIn(*this).value();
  }

  // `onChange` runs after each change of the value (the watcher rebuilds and
  // reads it). The watcher owns the connection; while it is connected the
  // provider counts as watched.
  template <class P>
  sigc::connection watch(const P& provider, sigc::slot<void()> onChange) {
    return provider.elementIn(*this).connectWatcher(std::move(onChange));
  }

  // Like `watch`, handing the new value to `onValue`.
  template <class P>
  sigc::connection listen(const P& provider, std::function<void(const typename P::Value&)> onValue) {
    auto& element = provider.elementIn(*this);
    std::weak_ptr<ProviderElementBase> weak = element.weak_from_this();
    using Element = std::remove_reference_t<decltype(element)>;
    return element.connectWatcher([weak, onValue = std::move(onValue)] {
      if (auto alive = weak.lock()) onValue(static_cast<Element&>(*alive).value());
    });
  }

  // Makes a provider (or every member of a family) compute again. A provider
  // not yet used stays unused.
  template <class P>
  void invalidate(const P& provider) {
    provider.invalidateIn(*this);
  }

  // The storage of one provider definition, made by `make` on first use.
  template <class S, class Make>
  S& entry(const void* definition, Make&& make) {
    auto found = entries_.find(definition);
    if (found == entries_.end()) {
      std::shared_ptr<S> made = make();
      found = entries_.emplace(definition, std::move(made)).first;
    }
    return *static_cast<S*>(found->second.get());
  }
  // The storage of a definition, or null when it was never used here.
  template <class S>
  S* findEntry(const void* definition) const {
    auto found = entries_.find(definition);
    return found == entries_.end() ? nullptr : static_cast<S*>(found->second.get());
  }

 private:
  std::unordered_map<const void*, std::shared_ptr<void>> entries_;
};

}  // namespace vandrelle
