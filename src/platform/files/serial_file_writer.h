#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/async/task.h"

namespace vandrelle {

// Keeps one file up to date with the latest of a series of contents, written
// atomically on the background executor, one write at a time.
//
// Each `write` returns a task that completes once a content at least as new as
// the one given is on disk (or fails with that write's error). Contents that
// arrive while a write runs are coalesced: only the newest is written next, so
// the last call always wins on disk.
//
// Threads: `write` from any thread. The writer may be destroyed while a write
// is pending; the pending write still finishes.
class SerialFileWriter {
 public:
  explicit SerialFileWriter(std::filesystem::path target, mode_t mode = 0600);

  Task<void> write(std::string content);

  const std::filesystem::path& target() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vandrelle
