#pragma once

#include <sigc++/connection.h>
#include <sigc++/signal.h>

#include <concepts>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/state/value_equality.h"

namespace vandrelle {

class ProviderContainer;

// Values of a type without equality (a list of records without one
// included) always count as changed.
template <class V>
bool sameValue(const V& a, const V& b) {
  if constexpr (ValueComparable<V>) {
    return a == b;
  } else {
    return false;
  }
}

// One provider living in a container: its value, its watchers and the
// providers it watches. Built on first use; rebuilt when invalidated or when a
// provider it watched changes; never disposed while the container lives.
//
// Every connection made by `connectWatcher` counts as one watcher until it is
// disconnected; a stream provider runs only while it is watched.
//
// Threads: main loop only.
class ProviderElementBase : public std::enable_shared_from_this<ProviderElementBase> {
 public:
  explicit ProviderElementBase(ProviderContainer& container) : container_(container) {}
  virtual ~ProviderElementBase();
  ProviderElementBase(const ProviderElementBase&) = delete;
  ProviderElementBase& operator=(const ProviderElementBase&) = delete;

  // `onChange` runs after every change of the value.
  sigc::connection connectWatcher(sigc::slot<void()> onChange);
  int watcherCount() const { return watchers_; }

  // Computes again (a notifier builds anew, a future reruns, a stream
  // subscribes anew).
  void invalidate() { rebuild(); }

  void ensureBuilt();
  ProviderContainer& container() const { return container_; }

  // Called by Ref::watch while this element builds.
  void addDependency(sigc::connection dependency) { dependencies_.push_back(std::move(dependency)); }

 protected:
  void notifyChanged() { changed_.emit(); }

  // Builds the value. Dependencies watched during the build replace the old
  // ones only after it, so a provider watched again keeps running throughout.
  void rebuild();
  virtual void build() = 0;
  virtual void watchersResumed() {}
  virtual void watchersGone() {}

 private:
  struct WatcherToken;
  void releaseWatcher();

  ProviderContainer& container_;
  sigc::signal<void()> changed_;
  int watchers_ = 0;
  bool built_ = false;
  std::vector<sigc::connection> dependencies_;
};

// An element holding a value of type V.
template <class V>
class ProviderElement : public ProviderElementBase {
 public:
  using Value = V;
  using ProviderElementBase::ProviderElementBase;

  const V& value() {
    ensureBuilt();
    if (!value_) throw std::logic_error("provider read while it builds its first value");
    return *value_;
  }

 protected:
  // Stores `next`; watchers hear of it only when it differs from the value held.
  void setValue(V next) {
    if (value_ && sameValue(*value_, next)) return;
    value_ = std::move(next);
    notifyChanged();
  }
  const std::optional<V>& current() const { return value_; }

 private:
  std::optional<V> value_;
};

}  // namespace vandrelle
