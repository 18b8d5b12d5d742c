#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "app/services/cloud/sync_payload_hash.h"

namespace vandrelle {

// The hash of the lists at the start of one exported document after
// another, taken without hashing again what an earlier export already held.
//
// FNV-1a runs byte after byte, so two texts that begin alike have the same
// hash state at the end of their common beginning. An unchanged store
// exports its lists byte for byte as before, and a changed one mostly so up
// to its first change. Of the last text only a fingerprint of each block is
// kept (64 bits, read many times faster than FNV-1a hashes), with the hash
// state at the start of each block: the text itself is as large as the
// store and would stay resident between runs. The next text is compared
// with the fingerprints block by block and hashed from the first block that
// differs. The result is the plain hash of the text; two different blocks
// of alike fingerprints are far less likely than two documents of alike
// 32-bit hashes.
//
// Threads: any; one call at a time runs, under its mutex.
class SyncListsHash {
 public:
  // The hash state after every byte of `lists`.
  PayloadHash hashOf(std::string_view lists);

 private:
  struct Block {
    std::uint32_t stateAtStart = 0;
    std::size_t fingerprint = 0;
    std::size_t bytes = 0;
  };

  std::mutex mutex_;
  std::vector<Block> blocks_;  // guarded by mutex_; of the last text
  std::uint32_t stateAtEnd_ = PayloadHash::kOffsetBasis;  // guarded by mutex_; of the last text
};

}  // namespace vandrelle
