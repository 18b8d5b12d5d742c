#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrelle {

// The duplicate keys met so far in a file, each held as a hash beside the
// number of the row it came from rather than as its text: a key's text is
// made again from its row only when a hash matches, so a file of a million
// rows costs some 16 bytes a row here instead of a hundred and more.
//
// Threads: one index belongs to one thread at a time.
class RowKeyIndex {
 public:
  // Room for `rows` keys without growing; `keyOf` makes the key of a row
  // added before.
  RowKeyIndex(std::size_t rows, std::function<std::string(std::uint32_t)> keyOf);

  // Adds `key` as the key of `row` and gives true, or gives false when an
  // earlier row had the same key.
  bool insert(std::string_view key, std::uint32_t row);

 private:
  struct Slot {
    std::uint32_t tag = 0;  // the hash's high half
    std::uint32_t row = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  void grow();
  void place(Slot slot, std::size_t hash);

  std::function<std::string(std::uint32_t)> keyOf_;
  std::vector<Slot> slots_;  // a power of two, at most half full
  std::vector<std::uint32_t> lowHashes_;  // by row: the hash's low half, for growing
  std::size_t used_ = 0;
};

}  // namespace vandrelle
