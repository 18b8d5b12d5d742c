#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/task.h"

namespace vandrelle {

// Keeps one file that several processes may share up to date with its owner's
// changes, written atomically on the background executor, one write at a time.
//
// Each write takes an exclusive advisory lock on "<file>.lock" beside the file,
// reads what is on disk now (what another process wrote included), asks the
// owner's `Render` for the new content from it, writes that to a temporary
// file and renames it over the file, then lets the lock go. So the owner merges
// its changes into the latest file instead of replacing it with an old copy.
// `writeFileAtomically` alone (or GLib's g_file_set_contents_full) does not
// coalesce, lock or re-read.
//
// Each `write` returns a task that completes once a content rendered after the
// call is on disk (or fails with that write's error, the render's included).
// Calls that arrive while a write runs are coalesced into the next render.
// Once the background executor has stopped (the program ending), a write
// fails with ExecutorStopped.
//
// Threads: `write` and `recover` from any thread; `Render` runs on the
// executor, one call at a time. The writer may be destroyed while a write is
// pending; the pending write still finishes.
class SerialFileWriter {
 public:
  struct Rendered {
    std::string content;
    // Called after `content` reached the disk; may be empty.
    std::function<void()> onWritten;
  };
  // `current` is the file's content, nothing when there is no file.
  using Render = std::function<Rendered(const std::optional<std::string>& current)>;

  SerialFileWriter(std::filesystem::path target, Render render, mode_t mode = 0600);

  Task<void> write();

  // Under the lock: removes the temporary files a killed writer left, then
  // reads the file (nothing when there is none). Blocks; throws on a read error.
  std::optional<std::string> recover() const;

  const std::filesystem::path& target() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vandrelle
