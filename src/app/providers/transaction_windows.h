#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/models/transaction.h"

namespace vandrelle {

// A long list of transactions held as the ordered keys of its rows; the rows
// themselves are read kWindowRows at a time, as the list shows them, and at
// most kKeptWindows windows are held, so what the list holds follows what it
// shows, not the store's size.
//
// New keys (given again after every write, an edit that moves no row
// included) take effect only once the windows in view are read for them:
// the shown rows change in one step, never row by row, and never show a row
// that is gone. Until then the list goes on with what it had; newer keys
// given meanwhile replace the ones being read. A row outside
// the windows held reads its window when asked for, and is blank until it
// comes; reaching past the middle of a window reads the next one as well.
//
// `onChange(bool resized)` runs after each change: `resized` when new keys
// took effect (the row count may differ), otherwise a window came in.
//
// Ownership: shares the keys with their provider. Threads: main loop only.
class TransactionWindows {
 public:
  using Keys = std::vector<std::int64_t>;
  using View = std::pair<std::size_t, std::size_t>;  // first and one past the last row in view
  static constexpr std::size_t kWindowRows = 100;
  static constexpr std::size_t kKeptWindows = 6;

  explicit TransactionWindows(std::function<void(bool resized)> onChange);
  TransactionWindows(const TransactionWindows&) = delete;
  TransactionWindows& operator=(const TransactionWindows&) = delete;

  // New keys, to take effect once the windows of `view` are read.
  void setKeys(std::shared_ptr<const Keys> keys, View view);
  bool hasKeys() const { return keys_ != nullptr; }
  std::size_t size() const { return keys_ ? keys_->size() : 0; }
  // Row `index` of the keys in effect, or null while its window is read.
  const Transaction* at(std::size_t index);
  // How many rows the windows held now hold (for tests).
  std::size_t heldRows() const;

 private:
  using Window = std::vector<std::optional<Transaction>>;
  struct Held {
    Window rows;
    std::uint64_t lastUse = 0;
  };
  struct Staging {
    std::shared_ptr<const Keys> keys;
    std::map<std::size_t, Window> windows;
    std::size_t awaited = 0;
  };

  void stage(std::shared_ptr<const Keys> keys, View view);
  void staged(std::uint64_t generation, std::size_t window, Window rows);
  void request(std::size_t window);
  void arrived(std::uint64_t generation, std::size_t window, Window rows);
  void keep(std::size_t window, Window rows);
  static std::vector<std::int64_t> keysOf(const Keys& keys, std::size_t window);

  std::function<void(bool)> onChange_;
  std::shared_ptr<const Keys> keys_;        // in effect
  std::map<std::size_t, Held> windows_;      // of keys_, by window
  std::set<std::size_t> requested_;         // windows of keys_ being read
  std::uint64_t keysGeneration_ = 0;         // bumped when keys_ change
  std::optional<Staging> staging_;
  std::uint64_t stageGeneration_ = 0;        // bumped with each staging
  std::uint64_t uses_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vandrelle
