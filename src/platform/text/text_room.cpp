#include "platform/text/text_room.h"

#include <sys/mman.h>

#include <cstdint>

namespace vandrelle {
namespace {

// Below this, a room has too few huge pages to be worth the advice.
constexpr std::size_t kHugeRoomBytes = 4u * 1024 * 1024;
constexpr std::uintptr_t kPageBytes = 4096;

}  // namespace

void reserveTextRoom(std::string& text, std::size_t capacity) {
  if (capacity <= text.capacity()) return;
  text.reserve(capacity);
  if (capacity < kHugeRoomBytes) return;
  // The advice covers whole pages inside the room, and is given before the
  // room is touched; a refusal (no huge pages here) leaves ordinary pages.
  const auto start = reinterpret_cast<std::uintptr_t>(text.data());
  const auto first = (start + kPageBytes - 1) & ~(kPageBytes - 1);
  const auto last = (start + text.capacity()) & ~(kPageBytes - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace vandrelle
