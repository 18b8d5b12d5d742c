/*
 * Maps each paged-read shape to where its last page ended. A later page may seek past the stored
 * id only if it starts at that end offset and the commit mark is unchanged.
 */
#include "tools/devbackend/page_cursors.h"

namespace vandrelle::devbackend {

std::optional<std::string> PageCursors::lastIdBefore(const std::string& read, std::int64_t offset,
                                                     const SqlCommitMark& version) const {
  const auto found = positions_.find(read);
  if (found == positions_.end()) return std::nullopt;
  const auto& position = found->second;
  if (position.endOffset != offset || position.version != version) return std::nullopt;
  return position.lastId;
}

void PageCursors::remember(const std::string& read, std::int64_t endOffset, std::string lastId,
                           const SqlCommitMark& version) {
  // At the cap, every position is dropped at once; updating a read that is already known never
  // clears.
  if (positions_.size() >= kMaxPositions && !positions_.contains(read)) positions_.clear();
  positions_.insert_or_assign(read, Position{endOffset, std::move(lastId), version});
}

}  // namespace vandrelle::devbackend
