#pragma once

#include <concepts>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vandrelle {

template <class T>
class Value;

namespace detail {
template <class T>
inline constexpr bool kIsOptionalLike = false;
template <class T>
inline constexpr bool kIsOptionalLike<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsOptionalLike<Value<T>> = true;
}  // namespace detail

// One field of a companion: absent (not written: an insert leaves the column
// to its default, an update leaves it unchanged), present with a value, or
// present with none (writes NULL; only nullable columns accept it).
//
//   AccountsCompanion{.balance = 12.0, .institution = std::nullopt}
//
// Threads: a plain value.
template <class T>
class Value {
 public:
  Value() = default;
  Value(std::nullopt_t) : present_(true) {}
  template <class U>
    requires(std::constructible_from<T, U &&> && !detail::kIsOptionalLike<std::remove_cvref_t<U>> &&
             !std::same_as<std::remove_cvref_t<U>, std::nullopt_t>)
  Value(U&& value) : present_(true), value_(std::forward<U>(value)) {}
  // Present either way: the value, or none when the optional is empty.
  Value(const std::optional<T>& value) : present_(true), value_(value) {}

  static Value absent() { return Value(); }

  bool present() const { return present_; }
  bool isNone() const { return present_ && !value_; }
  // The present value; throws std::logic_error when absent or none.
  const T& value() const {
    if (!value_) throw std::logic_error("Value is absent or none");
    return *value_;
  }
  // The present value or none; empty as well when absent.
  const std::optional<T>& optional() const { return value_; }

 private:
  bool present_ = false;
  std::optional<T> value_;
};

}  // namespace vandrelle
