#pragma once

#include <functional>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// Runs `write`, which writes many rows, with the store file read through
// read() instead of a memory map (PRAGMA mmap_size 0), and sets the map back
// after, whether `write` returns or throws. A large write spills pages to the
// file and reads them back many times; mapped, every such page would stay in
// the process's resident memory, a store's worth of it.
//
// Threads: SQL worker only (inside a job), with no statement of the session
// running.
void writeWithoutMappedReads(SqlSession& session, const std::function<void()>& write);

}  // namespace vandrelle
