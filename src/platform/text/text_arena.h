#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vandrelle {

// Texts kept for as long as the arena lives, in a few large blocks rather
// than one allocation each: for reads of many rows whose texts are needed
// together later. A view handed out stays valid until the arena goes; blocks
// never move.
//
// Threads: one arena per thread.
class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  TextArena(TextArena&&) = default;
  TextArena& operator=(TextArena&&) = default;

  // A kept copy of `text`.
  std::string_view keep(std::string_view text);
  // Room for `size` characters, kept; the caller fills it before viewing it.
  char* room(std::size_t size);

 private:
  static constexpr std::size_t kBlockSize = 1 << 20;

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace vandrelle
