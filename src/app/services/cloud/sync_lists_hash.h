#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/services/cloud/sync_payload_hash.h"

namespace vandrelle {

// The hash of the lists at the start of one exported document after
// another, taken without hashing again what an earlier export already held.
//
// FNV-1a runs byte after byte, so two texts that begin alike have the same
// hash state at the end of their common beginning. An unchanged store
// exports its lists byte for byte as before, and a changed one mostly so up
// to its first change. The last text is kept (shared with its document,
// not copied) with the hash state at the start of each block of it; the next
// text is compared with it block by block (many times faster than hashing)
// and hashed from the first block that differs. The result is always the
// plain hash of the text.
//
// Threads: any; one call at a time runs, under its mutex.
class SyncListsHash {
 public:
  // The hash state after the first `length` bytes of `text`.
  PayloadHash hashOf(std::shared_ptr<const std::string> text, std::size_t length);

 private:
  std::mutex mutex_;
  std::shared_ptr<const std::string> last_;  // guarded by mutex_
  std::size_t lastLength_ = 0;               // guarded by mutex_
  // The state at the start of each block of the last text, then at its end.
  std::vector<std::uint32_t> blockStarts_;  // guarded by mutex_
};

}  // namespace vandrelle
