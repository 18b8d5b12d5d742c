#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/state/provider_container.h"

namespace vandrelle {

// One provider per key value: equal keys (by == and std::hash) share a member,
// made by `make(container, key)` when the key is first used.
template <class Key, class Element>
class ProviderFamily {
 public:
  using MakeElement = std::function<std::shared_ptr<Element>(ProviderContainer&, const Key&)>;

  // The provider of one key.
  class Member {
   public:
    using Value = typename Element::Value;
    Member(const ProviderFamily& family, Key key) : family_(family), key_(std::move(key)) {}
    Element& elementIn(ProviderContainer& container) const { return family_.memberIn(container, key_); }
    void invalidateIn(ProviderContainer& container) const {
      if (auto* members = container.findEntry<Members>(&family_)) {
        if (auto found = members->find(key_); found != members->end()) found->second->invalidate();
      }
    }

   private:
    const ProviderFamily& family_;
    Key key_;
  };

  explicit ProviderFamily(MakeElement make) : make_(std::move(make)) {}
  ProviderFamily(const ProviderFamily&) = delete;
  ProviderFamily& operator=(const ProviderFamily&) = delete;

  Member operator()(Key key) const { return Member(*this, std::move(key)); }

  // Invalidates every member made so far.
  void invalidateIn(ProviderContainer& container) const {
    auto* members = container.findEntry<Members>(this);
    if (!members) return;
    for (auto& [key, element] : *members) element->invalidate();
  }

  // Number of members made in `container`.
  std::size_t memberCount(ProviderContainer& container) const {
    auto* members = container.findEntry<Members>(this);
    return members ? members->size() : 0;
  }

 private:
  using Members = std::unordered_map<Key, std::shared_ptr<Element>>;

  Element& memberIn(ProviderContainer& container, const Key& key) const {
    auto& members = container.entry<Members>(this, [] { return std::make_shared<Members>(); });
    auto found = members.find(key);
    if (found == members.end()) found = members.emplace(key, make_(container, key)).first;
    return *found->second;
  }

  MakeElement make_;
};

}  // namespace vandrelle
