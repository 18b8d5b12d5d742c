#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/async/stream_source.h"
#include "platform/async/subscription.h"
#include "platform/async/task.h"

namespace vandrelle {

// A shared handle to a stream. Listeners are called on the main loop only;
// the returned subscription keeps one attached.
//
// Threads: `listen` from the main loop (see each source for more).
template <class T>
class Stream {
 public:
  using ValueHandler = typename StreamSource<T>::ValueHandler;
  using SharedValueHandler = typename StreamSource<T>::SharedValueHandler;
  using ErrorHandler = typename StreamSource<T>::ErrorHandler;

  Stream() = default;
  explicit Stream(std::shared_ptr<StreamSource<T>> source) : source_(std::move(source)) {}

  Subscription listen(ValueHandler onValue, ErrorHandler onError = reportUnhandledTaskError) const {
    if (!source_) throw std::logic_error("Stream::listen on a stream with no source");
    return source_->listen(std::move(onValue), std::move(onError));
  }
  // `listen`, each value shared (StreamSource::listenShared).
  Subscription listenShared(SharedValueHandler onValue, ErrorHandler onError = reportUnhandledTaskError) const {
    if (!source_) throw std::logic_error("Stream::listenShared on a stream with no source");
    return source_->listenShared(std::move(onValue), std::move(onError));
  }
  explicit operator bool() const { return static_cast<bool>(source_); }

 private:
  std::shared_ptr<StreamSource<T>> source_;
};

}  // namespace vandrelle
