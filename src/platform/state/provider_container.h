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

// A provider with one element per container, made by `make(container)`.
template <class Element>
class SingleProvider {
 public:
  using Value = typename Element::Value;
  using MakeElement = std::function<std::shared_ptr<Element>(ProviderContainer&)>;

  explicit SingleProvider(MakeElement make) : make_(std::move(make)) {}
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

// Providers whose element is built as `Element(container, source)`, where
// `source` is a function of Ref& giving `Source` (a task, a stream, ...).
template <class Element, class Source>
class SourcedProvider : public SingleProvider<Element> {
 public:
  using MakeSource = std::function<Source(Ref&)>;
  explicit SourcedProvider(MakeSource source)
      : SingleProvider<Element>([source = std::move(source)](ProviderContainer& container) {
          return std::make_shared<Element>(container, source);
        }) {}
};

// The family form: the key is passed on to the source function.
template <class Element, class Key, class Source>
class SourcedProviderFamily : public ProviderFamily<Key, Element> {
 public:
  using MakeSource = std::function<Source(Ref&, const Key&)>;
  explicit SourcedProviderFamily(MakeSource source)
      : ProviderFamily<Key, Element>([source = std::move(source)](ProviderContainer& container, const Key& key) {
          return std::make_shared<Element>(container, [source, key](Ref& ref) { return source(ref, key); });
        }) {}
};

}  // namespace vandrelle
