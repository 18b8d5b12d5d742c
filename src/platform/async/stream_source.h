#pragma once

#include <exception>
#include <functional>

#include "platform/async/subscription.h"

namespace vandrelle {

// What a stream reads from: something that gives values over time to the
// listeners it is handed, on the main loop.
template <class T>
class StreamSource {
 public:
  using ValueHandler = std::function<void(const T&)>;
  using ErrorHandler = std::function<void(std::exception_ptr)>;
  virtual ~StreamSource() = default;
  virtual Subscription listen(ValueHandler onValue, ErrorHandler onError) = 0;
};

}  // namespace vandrelle
