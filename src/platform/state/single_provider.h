/*
 * Stores one element per container, keyed by the provider's own address and made on the first
 * elementIn; invalidateIn reaches only an element already made.
 */
#pragma once

#include <functional>
#include <memory>

#include "platform/state/provider_container.h"

namespace vandrelle {

// A provider with one element per container, made by `make(container)`.
template <class Element>
class SingleProvider {
 public:
  using Value = typename Element::Value;
  using MakeElement = std::function<std::shared_ptr<Element>(ProviderContainer&)>;

  explicit SingleProvider(MakeElement make) : make_(std::move(make)) {}
  // Copying is deleted because a copy at a new address would get an element of its own.
  SingleProvider(const SingleProvider&) = delete;
  SingleProvider& operator=(const SingleProvider&) = delete;

  Element& elementIn(ProviderContainer& container) const {
    return container.entry<Element>(this, [&] { return make_(container); });
  }
  void invalidateIn(ProviderContainer& container) const {
    if (auto* element = container.findEntry<Element>(this)) element->invalidate();
  }

 private:
  MakeElement make_;
};

}  // namespace vandrelle
