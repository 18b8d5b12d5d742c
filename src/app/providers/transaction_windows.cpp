/*
 * Loads the rows of a key list one window at a time. setKeys stages new keys and reads every
 * window in view through DatabaseService; keys_ switches only when the last of them arrives.
 * Afterwards at() asks for missing windows one by one and keeps the most recently shown. Two
 * generation counters drop answers meant for keys no longer staged or no longer in effect. Every
 * callback holds alive_ only weakly, so answers that land after the object is gone do nothing.
 */
#include "app/providers/transaction_windows.h"

#include <algorithm>

#include "app/services/ledger/database_service.h"
#include "platform/async/task.h"

namespace vandrelle {

TransactionWindows::TransactionWindows(std::function<void(bool resized)> onChange) : onChange_(std::move(onChange)) {}

void TransactionWindows::setKeys(std::shared_ptr<const Keys> keys, View view) { stage(std::move(keys), view); }

// The windows of `view` for `keys`; the first window when nothing is in view.
void TransactionWindows::stage(std::shared_ptr<const Keys> keys, View view) {
  // Bumping the generation makes the answers of an earlier staging that are still in flight fall
  // through in staged; the new Staging replaces the old one.
  const std::uint64_t generation = ++stageGeneration_;
  staging_ = Staging{.keys = keys};
  const std::size_t count = keys->size();
  // Clamps the view to at least one row and at most the key count. With 1000 keys and view (250,
  // 250), end is 251, so first and last are both window 2. With 500 keys and view (1200, 1300),
  // end is 500, so both are window 4, the last.
  const std::size_t end = std::min(std::max(view.second, view.first + 1), count);
  // With no keys nothing is awaited, so staged applies the empty list at once.
  if (end == 0) return staged(generation, 0, {});
  const std::size_t last = (end - 1) / kWindowRows;
  const std::size_t first = std::min(view.first, end - 1) / kWindowRows;
  staging_->awaited = last - first + 1;
  std::weak_ptr<bool> alive = alive_;
  for (std::size_t window = first; window <= last; ++window) {
    DatabaseService::getTransactionsByKeys(keysOf(*keys, window))
        .then(
            [this, alive, generation, window](Window rows) {
              if (alive.lock()) staged(generation, window, std::move(rows));
            },
            [this, alive, generation](std::exception_ptr error) {
              if (!alive.lock() || generation != stageGeneration_) return;
              staging_.reset();  // the list stays as it was; the next change reads again
              reportUnhandledTaskError(error);
            });
  }
}

void TransactionWindows::staged(std::uint64_t generation, std::size_t window, Window rows) {
  if (!staging_ || generation != stageGeneration_) return;
  // Empty keys store no window, and the awaited count of 0 is already met.
  if (staging_->keys->size() > 0) staging_->windows[window] = std::move(rows);
  if (staging_->windows.size() < staging_->awaited) return;
  // Old windows and pending requests belong to the old keys. The generation bump makes their late
  // answers fall through in arrived.
  keys_ = std::move(staging_->keys);
  windows_.clear();
  requested_.clear();
  ++keysGeneration_;
  for (auto& [index, held] : staging_->windows) keep(index, std::move(held));
  staging_.reset();
  onChange_(true);
}

const Transaction* TransactionWindows::at(std::size_t index) {
  if (!keys_ || index >= keys_->size()) return nullptr;
  const std::size_t window = index / kWindowRows;
  // Past the middle of a window the next one is read ahead. With 300 keys, index 150 asks for
  // window 2 (200 < 300); with 200 keys it does not.
  if (index % kWindowRows >= kWindowRows / 2 && (window + 1) * kWindowRows < keys_->size()) request(window + 1);
  const auto found = windows_.find(window);
  if (found == windows_.end()) {
    request(window);
    return nullptr;
  }
  found->second.lastUse = ++uses_;
  // A slot left empty in the window reads as null, the same as a window still being read.
  const auto& row = found->second.rows[index % kWindowRows];
  return row ? &*row : nullptr;
}

void TransactionWindows::request(std::size_t window) {
  // Does nothing for a window already held or already asked for, so repeated calls from at() send
  // one read.
  if (windows_.count(window) || !requested_.insert(window).second) return;
  const std::uint64_t generation = keysGeneration_;
  std::weak_ptr<bool> alive = alive_;
  DatabaseService::getTransactionsByKeys(keysOf(*keys_, window))
      .then(
          [this, alive, generation, window](Window rows) {
            if (alive.lock()) arrived(generation, window, std::move(rows));
          },
          [this, alive, generation, window](std::exception_ptr error) {
            if (!alive.lock() || generation != keysGeneration_) return;
            requested_.erase(window);  // asked for again when next shown
            reportUnhandledTaskError(error);
          });
}

void TransactionWindows::arrived(std::uint64_t generation, std::size_t window, Window rows) {
  if (generation != keysGeneration_) return;
  requested_.erase(window);
  keep(window, std::move(rows));
  onChange_(false);
}

// Keeps `window`, letting go of the least recently shown beyond kKeptWindows.
void TransactionWindows::keep(std::size_t window, Window rows) {
  windows_[window] = Held{.rows = std::move(rows), .lastUse = ++uses_};
  while (windows_.size() > kKeptWindows) {
    // Scans the few held windows for the smallest lastUse, which is the least recently shown.
    auto oldest = std::min_element(windows_.begin(), windows_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    windows_.erase(oldest);
  }
}

std::size_t TransactionWindows::heldRows() const {
  std::size_t rows = 0;
  for (const auto& [index, held] : windows_) rows += held.rows.size();
  return rows;
}

std::vector<std::int64_t> TransactionWindows::keysOf(const Keys& keys, std::size_t window) {
  // Window 2 of 250 keys gives keys 200 to 249; a window past the end gives an empty list.
  const auto begin = keys.begin() + static_cast<std::ptrdiff_t>(std::min(keys.size(), window * kWindowRows));
  const auto end = keys.begin() + static_cast<std::ptrdiff_t>(std::min(keys.size(), (window + 1) * kWindowRows));
  return {begin, end};
}

}  // namespace vandrelle
