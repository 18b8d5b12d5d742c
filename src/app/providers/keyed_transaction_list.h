#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "app/models/transaction.h"
#include "app/providers/transaction_windows.h"
#include "app/services/ledger/transaction_query.h"
#include "platform/state/provider_container.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// A long transaction list followed in two steps: its newest rows (`first`,
// a member reading only those, which a large ledger answers at once), and,
// asked for once they have come, the keys of the whole list (`keys`), whose
// rows are then read in windows (TransactionWindows) as the list shows
// them. The keys are not asked for beside the newest rows: a read of the
// keys queued with them would hold them back whenever they give way. From
// the moment the keys are in place the newest rows are let go.
//
// `inView` gives the rows the list shows now; `onChange(newRows)` runs after
// each change after the constructor: `newRows` when what is listed changed
// (the newest rows came, keys took effect, a face changed), otherwise a
// window of rows came and only the rows shown are bound again.
//
// Ownership: borrows the container. Threads: main loop only.
template <class FirstMember, class KeysMember>
class KeyedTransactionList {
 public:
  KeyedTransactionList(ProviderContainer& container, FirstMember first, KeysMember keys,
                       std::function<TransactionWindows::View()> inView, std::function<void(bool newRows)> onChange)
      : container_(container),
        first_(std::move(first)),
        keys_(std::move(keys)),
        inView_(std::move(inView)),
        onChange_(std::move(onChange)),
        windows_([this](bool resized) { windowsChanged(resized); }) {
    firstWatch_ = container_.watch(first_, [this] { firstRowsChanged(); });
    askForKeysOnceFirstRowsCame();
    built_ = true;
  }
  KeyedTransactionList(const KeyedTransactionList&) = delete;
  KeyedTransactionList& operator=(const KeyedTransactionList&) = delete;

  // Nothing to list yet (the spinner), or the error to show instead.
  bool waiting() { return !keyed() && !error() && !container_.read(first_).hasValue(); }
  std::exception_ptr error() {
    // Only once asked for: a read of the keys member starts its read.
    if (keysWatch_.connected()) {
      const auto& keys = container_.read(keys_);
      if (keys.hasError() && !keys.isLoading()) return keys.error();
    }
    if (keyed()) return nullptr;
    const auto& newest = container_.read(first_);
    return newest.hasError() && !newest.isLoading() ? newest.error() : nullptr;
  }
  bool keyed() const { return windows_.hasKeys(); }
  // The newest rows as their member holds them (before the keys are in place).
  const auto& newest() { return container_.read(first_); }
  std::size_t size() {
    if (keyed()) return windows_.size();
    const auto* newest = container_.read(first_).valueOrNull();
    return newest ? newest->size() : 0;
  }
  // Row `index`, or null while its window is read.
  const Transaction* at(std::size_t index) {
    if (keyed()) return windows_.at(index);
    const auto* newest = container_.read(first_).valueOrNull();
    return newest && index < newest->size() ? &(*newest)[index] : nullptr;
  }
  // The months of the keys in place (one per row); null before.
  const std::vector<std::int32_t>* months() const { return keyed() ? &held_->months : nullptr; }
  const TransactionWindows& windows() const { return windows_; }

 private:
  void firstRowsChanged() {
    if (askForKeysOnceFirstRowsCame()) return;
    changed(true);
  }

  void changed(bool newRows) {
    if (built_) onChange_(newRows);
  }

  bool askForKeysOnceFirstRowsCame() {
    if (keysWatch_.connected()) return false;
    const auto& newest = container_.read(first_);
    if (newest.isLoading() || (!newest.hasValue() && !newest.hasError())) return false;
    keysWatch_ = container_.watch(keys_, [this] { keysChanged(); });
    keysChanged();
    return true;
  }

  void keysChanged() {
    const auto& keys = container_.read(keys_);
    if (keys.hasValue() && !keys.isLoading()) {
      pending_ = keys.sharedValue();
      windows_.setKeys(std::shared_ptr<const TransactionWindows::Keys>(pending_, &pending_->keys), inView_());
    }
    changed(true);
  }

  void windowsChanged(bool resized) {
    if (resized) {
      held_ = pending_;  // the keys that took effect, with their months
      firstWatch_ = {};
    }
    changed(resized);
  }

  ProviderContainer& container_;
  FirstMember first_;
  KeysMember keys_;
  std::function<TransactionWindows::View()> inView_;
  std::function<void(bool)> onChange_;
  std::shared_ptr<const TransactionKeys> pending_;  // given to the windows last
  std::shared_ptr<const TransactionKeys> held_;     // in effect
  TransactionWindows windows_;
  ScopedConnection firstWatch_;
  ScopedConnection keysWatch_;
  bool built_ = false;  // the constructor has returned: changes reach `onChange`
};

}  // namespace vandrelle
