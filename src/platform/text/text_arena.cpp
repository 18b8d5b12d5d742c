#include "platform/text/text_arena.h"

#include <algorithm>
#include <cstring>

namespace vandrelle {

char* TextArena::room(std::size_t size) {
  if (size > left_) {
    // A text longer than a block gets a block of its own.
    const std::size_t blockSize = std::max(size, kBlockSize);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
    free_ = blocks_.back().get();
    left_ = blockSize;
  }
  char* kept = free_;
  free_ += size;
  left_ -= size;
  return kept;
}

std::string_view TextArena::keep(std::string_view text) {
  if (text.empty()) return {};
  char* kept = room(text.size());
  std::memcpy(kept, text.data(), text.size());
  return {kept, text.size()};
}

}  // namespace vandrelle
