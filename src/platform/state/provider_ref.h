#pragma once

#include <memory>

#include "platform/state/provider_container.h"
#include "platform/state/provider_element.h"

namespace vandrelle {

// A provider's handle on the container while it builds: `watch` makes the
// provider build again when the watched one changes; `read` does not.
class Ref {
 public:
  Ref(ProviderContainer& container, ProviderElementBase& owner) : container_(container), owner_(owner) {}

  template <class P>
  const typename P::Value& watch(const P& provider) {
    auto& element = provider.elementIn(container_);
    std::weak_ptr<ProviderElementBase> owner = owner_.weak_from_this();
    owner_.addDependency(element.connectWatcher([owner] {
      if (auto alive = owner.lock()) alive->invalidate();
    }));
    return element.value();
  }

  template <class P>
  const typename P::Value& read(const P& provider) {
    return container_.read(provider);
  }

  ProviderContainer& container() const { return container_; }

 private:
  ProviderContainer& container_;
  ProviderElementBase& owner_;
};

}  // namespace vandrelle
