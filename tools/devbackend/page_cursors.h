#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/sql/sql_commit_mark.h"

namespace vandrelle::devbackend {

// Where the last page of each paged read ended. An OFFSET steps over every
// earlier row, so reading 100,000 rows in pages of 500 steps over ten
// million; the page that starts where the one before it ended instead seeks
// to the last id answered. Such a page holds the same rows as the OFFSET
// would only while nothing in the store changed, so a position counts only
// at the store version it was taken at.
//
// Threads: none of its own; used inside a store transaction, which runs one
// body at a time.
class PageCursors {
 public:
  // The last id of the page of `read` that ended at `offset`, when that page
  // was answered at `version`.
  std::optional<std::string> lastIdBefore(const std::string& read, std::int64_t offset,
                                          const SqlCommitMark& version) const;
  void remember(const std::string& read, std::int64_t endOffset, std::string lastId, const SqlCommitMark& version);

 private:
  struct Position {
    std::int64_t endOffset;
    std::string lastId;
    SqlCommitMark version;
  };

  // Reads of many shapes (other users, other filters) would otherwise pile up.
  static constexpr std::size_t kMaxPositions = 256;

  std::map<std::string, Position> positions_;
};

}  // namespace vandrelle::devbackend
