/*
 * Hashes a text against the text of the call before it. Blocks of 64 KiB whose size and
 * fingerprint match the stored ones are skipped. Hashing resumes from the state stored where the
 * first differing block starts, and the block records are rebuilt from there.
 */
#include "app/services/cloud/sync_lists_hash.h"

#include <functional>

namespace vandrelle {
namespace {

constexpr std::size_t kListsHashBlockBytes = 64 * 1024;

std::size_t blocksOf(std::string_view text) {
  // Rounds up: 65537 bytes give two blocks, the second one byte long; an empty text gives zero
  // blocks.
  return (text.size() + kListsHashBlockBytes - 1) / kListsHashBlockBytes;
}

std::string_view blockOf(std::string_view text, std::size_t block) {
  return text.substr(block * kListsHashBlockBytes, kListsHashBlockBytes);
}

std::size_t fingerprintOf(std::string_view block) { return std::hash<std::string_view>{}(block); }

}  // namespace

PayloadHash SyncListsHash::hashOf(std::string_view lists) {
  std::lock_guard lock(mutex_);
  const auto count = blocksOf(lists);
  std::size_t alike = 0;
  // Compares only the block indices both texts have; a last block whose size changed counts as
  // differing even before its fingerprint is taken.
  while (alike < std::min(count, blocks_.size())) {
    const auto block = blockOf(lists, alike);
    if (block.size() != blocks_[alike].bytes || fingerprintOf(block) != blocks_[alike].fingerprint) break;
    ++alike;
  }
  // The state after the blocks alike: where the first one that differs
  // started, or where the last text ended when every block of it is alike.
  auto hash = PayloadHash::resumedFrom(alike < blocks_.size() ? blocks_[alike].stateAtStart
                                       : alike > 0            ? stateAtEnd_
                                                              : PayloadHash().value());
  // Drops the records past the alike blocks before the new ones are appended.
  blocks_.resize(alike);
  for (std::size_t index = alike; index < count; ++index) {
    const auto block = blockOf(lists, index);
    blocks_.push_back({.stateAtStart = hash.value(), .fingerprint = fingerprintOf(block), .bytes = block.size()});
    hash.add(block);
  }
  stateAtEnd_ = hash.value();
  return hash;
}

}  // namespace vandrelle
