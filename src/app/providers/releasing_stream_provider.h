#pragma once

#include <glibmm/main.h>

#include <chrono>
#include <memory>

#include "app/providers/released_memory.h"
#include "platform/state/stream_provider.h"

namespace vandrelle {

// A stream family member that lets its last value go when nobody has watched
// it for `idle`: a filtered list kept for every search typed or month browsed
// would otherwise grow without bound. Until then it behaves as any stream
// member (it stops listening when the last watcher goes and keeps its value);
// once released it holds "loading", and the next watcher makes it run afresh
// (a plain read of a released member gives "loading" and runs nothing). A
// member made or invalidated while nobody watches counts its idle time from
// then.
//
// Threads: main loop only.
template <class T>
class ReleasingStreamElement : public StreamElement<T> {
 public:
  ReleasingStreamElement(ProviderContainer& container, typename StreamElement<T>::Open open,
                         std::chrono::milliseconds idle)
      : StreamElement<T>(container, std::move(open)), idle_(idle) {}
  ~ReleasingStreamElement() override { release_.disconnect(); }

 protected:
  void build() override {
    StreamElement<T>::build();
    if (this->watcherCount() == 0) armRelease();
  }
  void watchersGone() override {
    StreamElement<T>::watchersGone();
    armRelease();
  }
  void watchersResumed() override {
    release_.disconnect();
    StreamElement<T>::watchersResumed();
  }

 private:
  void armRelease() {
    release_.disconnect();
    std::weak_ptr<ProviderElementBase> weak = this->weak_from_this();
    release_ = Glib::signal_timeout().connect(
        [weak] {
          if (auto alive = weak.lock()) static_cast<ReleasingStreamElement&>(*alive).release();
          return false;
        },
        static_cast<unsigned>(idle_.count()));
  }

  // A read that is still waiting for its element gets another idle period.
  void release() {
    if (this->watcherCount() > 0) return;
    if (this->listening()) {
      armRelease();
      return;
    }
    this->setValue(AsyncValue<T>::loading());
    returnFreedMemorySoon();
  }

  const std::chrono::milliseconds idle_;
  sigc::connection release_;
};

// A family of such members; `idle` is the same for every member.
template <class T, class Key>
class ReleasingStreamProviderFamily : public ProviderFamily<Key, ReleasingStreamElement<T>> {
 public:
  using MakeSource = std::function<Stream<T>(Ref&, const Key&)>;
  ReleasingStreamProviderFamily(std::chrono::milliseconds idle, MakeSource source)
      : ProviderFamily<Key, ReleasingStreamElement<T>>(
            [idle, source = std::move(source)](ProviderContainer& container, const Key& key) {
              return std::make_shared<ReleasingStreamElement<T>>(
                  container, [source, key](Ref& ref) { return source(ref, key); }, idle);
            }) {}
};

}  // namespace vandrelle
