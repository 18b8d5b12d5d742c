#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/liveness.h"
#include "platform/async/task.h"

namespace vandrelle {

// What a chart shows for its history button's choices: none (live), or the
// value fetched for a history key, with a loading flag while a fetch runs.
// The key and the value change together once a fetch has succeeded, so
// while loading, and after a failed fetch, the earlier ones stay.
//
// The newest choice wins: every choice takes a request number, and the
// result or failure of an earlier one is dropped; choosing live ends the
// loading at once. A result that arrives after the holder is destroyed is
// dropped. `onChange` runs after every change of the key, value or flag.
//
// Threads: main loop only.
template <class T>
class HistoryLoad {
 public:
  using Fetch = std::function<Task<T>(const std::string& key)>;

  HistoryLoad(Fetch fetch, std::function<void()> onChange)
      : fetch_(std::move(fetch)), onChange_(std::move(onChange)) {}
  HistoryLoad(const HistoryLoad&) = delete;
  HistoryLoad& operator=(const HistoryLoad&) = delete;

  // The history button's callback: none for live, else a history key.
  void choose(const std::optional<std::string>& key) {
    const unsigned request = ++requests_;
    if (!key) {
      key_.reset();
      value_.reset();
      loading_ = false;
      onChange_();
      return;
    }
    loading_ = true;
    onChange_();
    start(*key).then(liveness_.guard([this, request, key = *key](T value) {
                       if (request != requests_) return;
                       key_ = key;
                       value_ = std::move(value);
                       loading_ = false;
                       onChange_();
                     }),
                     liveness_.guard([this, request](std::exception_ptr) {
                       if (request != requests_) return;
                       loading_ = false;
                       onChange_();
                     }));
  }

  const std::optional<std::string>& key() const { return key_; }
  // The value for the key; none while live.
  const std::optional<T>& value() const { return value_; }
  bool loading() const { return loading_; }

 private:
  Task<T> start(const std::string& key) {
    try {
      return fetch_(key);
    } catch (...) {
      return Task<T>::fromException(std::current_exception());
    }
  }

  Fetch fetch_;
  std::function<void()> onChange_;
  std::optional<std::string> key_;
  std::optional<T> value_;
  bool loading_ = false;
  unsigned requests_ = 0;
  Liveness liveness_;
};

}  // namespace vandrelle
