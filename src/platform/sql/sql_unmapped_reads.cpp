/*
 * Saves the session's mmap_size, sets it to zero around the write, and puts the saved size back on
 * both the normal and the throwing path.
 */
#include "platform/sql/sql_unmapped_reads.h"

#include <cstdint>
#include <string>

namespace vandrelle {
namespace {

void setMapSize(SqlSession& session, std::int64_t bytes) {
  session.execute("PRAGMA mmap_size = " + std::to_string(bytes));
}

}  // namespace

void writeWithoutMappedReads(SqlSession& session, const std::function<void()>& write) {
  // Read before zeroing so the restore brings back the session's own size.
  const auto mapSize = session.queryOne("PRAGMA mmap_size")->integer("mmap_size");
  setMapSize(session, 0);
  try {
    write();
  } catch (...) {
    setMapSize(session, mapSize);
    throw;
  }
  setMapSize(session, mapSize);
}

}  // namespace vandrelle
