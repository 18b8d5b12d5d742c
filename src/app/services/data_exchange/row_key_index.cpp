/*
 * Finds keys repeated within one file by open addressing with linear probing. Each slot holds the
 * high half of a key's hash and the row number. The low half is kept per row in lowHashes_, so
 * grow can rebuild every slot's full hash and place it again without remaking any key text. insert
 * probes for a match first, then grows if needed before placing, so the table never passes half
 * full.
 */
#include "app/services/data_exchange/row_key_index.h"

#include <utility>

namespace vandrelle {
namespace {

// Gives the smallest power of two, at least 16, that is no less than twice the keys: 100 keys go
// 16, 32, 64, 128, 256 and stop at 256.
std::size_t slotCountFor(std::size_t keys) {
  std::size_t count = 16;
  while (count < keys * 2) count *= 2;
  return count;
}

}  // namespace

RowKeyIndex::RowKeyIndex(std::size_t rows, std::function<std::string(std::uint32_t)> keyOf)
    : keyOf_(std::move(keyOf)), slots_(slotCountFor(rows)) {}

bool RowKeyIndex::insert(std::string_view key, std::uint32_t row) {
  const std::uint64_t hash = std::hash<std::string_view>{}(key);
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.row == kEmpty) break;
    // keyOf_ runs only when both hash halves match, so a row's text is remade only for a likely
    // duplicate.
    if (slot.tag == tag && lowHashes_[slot.row] == static_cast<std::uint32_t>(hash) && keyOf_(slot.row) == key)
      return false;
  }
  if (lowHashes_.size() <= row) lowHashes_.resize(row + 1);
  lowHashes_[row] = static_cast<std::uint32_t>(hash);
  // Grows before placing, so place probes with the new mask.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  place({tag, row}, hash);
  ++used_;
  return true;
}

void RowKeyIndex::place(Slot slot, std::size_t hash) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at].row != kEmpty) at = (at + 1) & mask;
  slots_[at] = slot;
}

void RowKeyIndex::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.row == kEmpty) continue;
    // Rebuilds the hash from the tag and the row's low half; `hash & mask` then matches what
    // insert would have used.
    place(slot, (static_cast<std::size_t>(slot.tag) << 32) | lowHashes_[slot.row]);
  }
}

}  // namespace vandrelle
