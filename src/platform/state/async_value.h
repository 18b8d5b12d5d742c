#pragma once

#include <concepts>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/state/value_equality.h"

namespace vandrelle {

// The value of a future or stream provider: loading, a value, or an error.
//
// A provider that recomputes keeps what it had (value or error) and is marked
// loading, so a screen can go on showing the previous value meanwhile.
template <class T>
class AsyncValue {
 public:
  static AsyncValue loading() { return AsyncValue(nullptr, nullptr, true); }
  static AsyncValue data(T value) { return AsyncValue(std::make_shared<const T>(std::move(value)), nullptr, false); }
  // A value shared with whoever else holds it, not copied.
  static AsyncValue shared(std::shared_ptr<const T> value) { return AsyncValue(std::move(value), nullptr, false); }
  static AsyncValue failure(std::exception_ptr error) { return AsyncValue(nullptr, error, false); }

  // The same value and error, marked loading.
  AsyncValue reloading() const { return AsyncValue(value_, error_, true); }
  // The error, keeping the value held so far.
  AsyncValue withError(std::exception_ptr error) const { return AsyncValue(value_, error, false); }

  bool isLoading() const { return loading_; }
  bool hasValue() const { return value_ != nullptr; }
  bool hasError() const { return error_ != nullptr; }
  std::exception_ptr error() const { return error_; }
  const T* valueOrNull() const { return value_.get(); }
  // The value itself, for a holder that keeps it past the next change.
  std::shared_ptr<const T> sharedValue() const { return value_; }
  const T& value() const {
    if (!value_) throw std::logic_error("AsyncValue has no value yet");
    return *value_;
  }

  friend bool operator==(const AsyncValue& a, const AsyncValue& b)
    requires ValueComparable<T>
  {
    if (a.loading_ != b.loading_ || a.error_ != b.error_) return false;
    if (a.value_ == b.value_) return true;  // one value shared, or none on both sides
    return a.value_ && b.value_ && *a.value_ == *b.value_;
  }

 private:
  AsyncValue(std::shared_ptr<const T> value, std::exception_ptr error, bool loading)
      : value_(std::move(value)), error_(error), loading_(loading) {}

  // Shared by the copies: a provider recomputing or failing keeps the value
  // it had without copying it.
  std::shared_ptr<const T> value_;
  std::exception_ptr error_;
  bool loading_;
};

}  // namespace vandrelle
