#pragma once

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vandrelle {

// One process-wide catalogue of records: a fixed list of defaults, then the
// user's own entries, which the catalogue notifier replaces as a whole.
// Lookups search the defaults first, then the user's entries, each in order.
//
// Threads: any; the user's entries are guarded by a mutex, the defaults never
// change after construction.
template <class Entry>
class UserCatalogue {
 public:
  explicit UserCatalogue(std::vector<Entry> defaults) : defaults_(std::move(defaults)) {}
  UserCatalogue(const UserCatalogue&) = delete;
  UserCatalogue& operator=(const UserCatalogue&) = delete;

  const std::vector<Entry>& defaults() const { return defaults_; }

  // The user's entries, in their order; empty until set.
  std::vector<Entry> custom() const {
    std::lock_guard lock(mutex_);
    return custom_;
  }
  void setCustom(std::vector<Entry> entries) {
    std::lock_guard lock(mutex_);
    custom_ = std::move(entries);
  }

  // The defaults, then the user's entries.
  std::vector<Entry> all() const {
    std::vector<Entry> entries = defaults_;
    const std::vector<Entry> user = custom();
    entries.insert(entries.end(), user.begin(), user.end());
    return entries;
  }

  // The first default, else the first user entry, that `matches`.
  template <class Matches>
  std::optional<Entry> find(Matches matches) const {
    for (const Entry& entry : defaults_) {
      if (matches(entry)) return entry;
    }
    std::lock_guard lock(mutex_);
    for (const Entry& entry : custom_) {
      if (matches(entry)) return entry;
    }
    return std::nullopt;
  }

 private:
  const std::vector<Entry> defaults_;
  mutable std::mutex mutex_;
  std::vector<Entry> custom_;  // guarded by mutex_
};

}  // namespace vandrelle
