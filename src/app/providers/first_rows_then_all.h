#pragma once

#include <functional>

#include "platform/state/provider_container.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// A list followed in two steps: while the whole list (`all`) is loading for
// the first time, the value of `first`, a member reading only its newest
// rows, which a large ledger answers at once; from the moment the whole list
// has come, the whole list alone. `first` is then let go, so later writes
// run only the whole list again. `onChange` runs after every change of
// `value()`, which stays valid until the next change.
//
// Ownership: borrows the container. Threads: main loop only.
template <class Member>
class FirstRowsThenAll {
 public:
  using Value = typename Member::Value;

  FirstRowsThenAll(ProviderContainer& container, Member first, Member all, std::function<void()> onChange)
      : container_(container), first_(std::move(first)), all_(std::move(all)), onChange_(std::move(onChange)) {
    // In this order: the store reads the first rows before the whole list.
    firstWatch_ = container_.watch(first_, [this] { onChange_(); });
    allWatch_ = container_.watch(all_, [this] { allChanged(); });
    if (holdsWhole()) firstWatch_ = {};
  }
  FirstRowsThenAll(const FirstRowsThenAll&) = delete;
  FirstRowsThenAll& operator=(const FirstRowsThenAll&) = delete;

  const Value& value() {
    const auto& whole = container_.read(all_);
    if (holdsWhole() || !firstWatch_.connected()) return whole;
    const auto& newest = container_.read(first_);
    return newest.hasValue() || newest.hasError() ? newest : whole;
  }

 private:
  bool holdsWhole() {
    const auto& whole = container_.read(all_);
    return whole.hasValue() || whole.hasError();
  }

  void allChanged() {
    if (holdsWhole()) firstWatch_ = {};
    onChange_();
  }

  ProviderContainer& container_;
  Member first_;
  Member all_;
  std::function<void()> onChange_;
  ScopedConnection allWatch_;
  ScopedConnection firstWatch_;
};

}  // namespace vandrelle
