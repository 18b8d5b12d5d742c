#include "app/services/cloud/sync_lists_hash.h"

#include <string_view>

namespace vandrelle {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

std::size_t blocksOf(std::string_view text) { return (text.size() + kBlockBytes - 1) / kBlockBytes; }

std::string_view blockOf(std::string_view text, std::size_t block) {
  return text.substr(block * kBlockBytes, kBlockBytes);
}

}  // namespace

PayloadHash SyncListsHash::hashOf(std::shared_ptr<const std::string> text, std::size_t length) {
  const std::string_view now(text->data(), length);
  std::lock_guard lock(mutex_);
  std::size_t alike = 0;
  if (last_) {
    const std::string_view before(last_->data(), lastLength_);
    const auto comparable = std::min(blocksOf(now), blocksOf(before));
    while (alike < comparable && blockOf(now, alike) == blockOf(before, alike)) ++alike;
  }
  if (blockStarts_.empty()) blockStarts_.push_back(PayloadHash().value());
  blockStarts_.resize(alike + 1);
  auto hash = PayloadHash::resumedFrom(blockStarts_.back());
  for (std::size_t block = alike; block < blocksOf(now); ++block)
    blockStarts_.push_back(hash.add(blockOf(now, block)).value());
  last_ = std::move(text);
  lastLength_ = length;
  return hash;
}

}  // namespace vandrelle
