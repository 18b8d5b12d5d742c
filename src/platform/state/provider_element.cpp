/*
 * Tracks watchers and builds each element lazily: connectWatcher builds first, raises the count
 * (calling watchersResumed for the first watcher) and ties a token to the slot, whose destruction
 * lowers the count and calls watchersGone at zero.
 */
#include "platform/state/provider_element.h"

namespace vandrelle {

// Lives inside the slot of one watcher; the slot is destroyed when the watcher
// disconnects, and so the count goes down.
struct ProviderElementBase::WatcherToken {
  explicit WatcherToken(std::weak_ptr<ProviderElementBase> watched) : element(std::move(watched)) {}
  WatcherToken(const WatcherToken&) = delete;
  WatcherToken& operator=(const WatcherToken&) = delete;
  std::weak_ptr<ProviderElementBase> element;
  ~WatcherToken() {
    // Uses a weak handle, so a token outliving its element does nothing.
    if (auto alive = element.lock()) alive->releaseWatcher();
  }
};

ProviderElementBase::~ProviderElementBase() {
  for (auto& dependency : dependencies_) dependency.disconnect();
}

sigc::connection ProviderElementBase::connectWatcher(sigc::slot<void()> onChange) {
  ensureBuilt();
  auto token = std::make_shared<WatcherToken>(weak_from_this());
  if (++watchers_ == 1) watchersResumed();
  return changed_.connect([onChange, token]() mutable { onChange(); });
}

void ProviderElementBase::releaseWatcher() {
  if (--watchers_ == 0) watchersGone();
}

void ProviderElementBase::ensureBuilt() {
  if (built_) return;
  built_ = true;
  rebuild();
}

void ProviderElementBase::rebuild() {
  // Also set here because invalidate() calls rebuild directly, without going through ensureBuilt.
  built_ = true;
  auto previous = std::exchange(dependencies_, {});
  build();
  for (auto& dependency : previous) dependency.disconnect();
}

}  // namespace vandrelle
