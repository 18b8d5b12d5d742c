#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "platform/async/subscription.h"

namespace vandrelle {

// What a stream reads from: something that gives values over time to the
// listeners it is handed, on the main loop.
template <class T>
class StreamSource {
 public:
  using ValueHandler = std::function<void(const T&)>;
  using SharedValueHandler = std::function<void(const std::shared_ptr<const T>&)>;
  using ErrorHandler = std::function<void(std::exception_ptr)>;
  virtual ~StreamSource() = default;
  virtual Subscription listen(ValueHandler onValue, ErrorHandler onError) = 0;
  // Like `listen`, each value handed over shared: a source that holds its
  // values shared hands on the value it holds, so a listener that keeps it
  // keeps no second copy; any other source copies each value once.
  virtual Subscription listenShared(SharedValueHandler onValue, ErrorHandler onError) {
    return listen([onValue = std::move(onValue)](const T& value) { onValue(std::make_shared<const T>(value)); },
                  std::move(onError));
  }
};

}  // namespace vandrelle
