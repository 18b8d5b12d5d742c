#pragma once

#include <string>

namespace vandrelle::testkit {

// What the store writer child writes in each burst, for the test that checks
// the rows after killing it. `run` tells apart the children started one after
// the other on the same store.
inline constexpr int kStoreWriterBurstRows = 20;

inline std::string storeWriterBurstPrefix(const std::string& run, int burst) {
  return run + "-burst-" + std::to_string(burst) + "-row-";
}

inline std::string storeWriterRowId(const std::string& run, int burst, int row) {
  return storeWriterBurstPrefix(run, burst) + std::to_string(row);
}

}  // namespace vandrelle::testkit
