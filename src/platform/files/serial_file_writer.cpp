/*
 * Serializes the writes of one shared file. write queues a promise and, when no drain runs,
 * submits drain to the background executor. drain takes the whole queue and runs one locked
 * read-render-write cycle for it. It settles that batch's promises and loops until the queue is
 * empty. The submitted task holds State, so State outlives the writer.
 */
#include "platform/files/serial_file_writer.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/async/executor.h"
#include "platform/files/atomic_file.h"
#include "platform/files/file_lock.h"

namespace vandrelle {
namespace {

std::filesystem::path lockFileOf(const std::filesystem::path& target) {
  std::filesystem::path lock = target;
  lock += ".lock";
  return lock;
}

std::optional<std::string> readIfPresent(const std::filesystem::path& target) {
  std::error_code missing;
  if (!std::filesystem::exists(target, missing)) return std::nullopt;
  return readWholeFile(target);
}

}  // namespace

struct SerialFileWriter::State {
  State(std::filesystem::path path, Render renderContent, mode_t fileMode)
      : target(std::move(path)), lockFile(lockFileOf(target)), render(std::move(renderContent)), mode(fileMode) {}

  const std::filesystem::path target;
  const std::filesystem::path lockFile;
  const Render render;
  const mode_t mode;
  std::mutex mutex;
  std::vector<Task<void>::Promise> waiting;  // guarded by mutex; served by the next write
  bool draining = false;                     // guarded by mutex

  void writeOnce() {
    // The lock spans the read, the render and the rename, so no other process writes between what
    // was read and what replaces it.
    const FileLock lock(lockFile);
    Rendered next = render(readIfPresent(target));
    writeFileAtomically(target, next.content, mode);
    if (next.onWritten) next.onWritten();
  }

  // Fails every waiting call: no thread is left to write.
  void refuse(std::exception_ptr error) {
    std::vector<Task<void>::Promise> refused;
    {
      std::lock_guard guard(mutex);
      refused.swap(waiting);
      draining = false;
    }
    for (const auto& promise : refused) promise.setException(error);
  }

  // Writes until no call waits; runs on the executor.
  void drain() {
    for (;;) {
      std::vector<Task<void>::Promise> served;
      {
        std::lock_guard guard(mutex);
        // Testing for empty and clearing draining under one lock means that a write pushed after
        // this sees draining false and starts a new drain.
        if (waiting.empty()) {
          draining = false;
          return;
        }
        // Calls queued during this write go into the fresh vector and share the next cycle, whose
        // render sees this write's file.
        served.swap(waiting);
      }
      std::exception_ptr error;
      try {
        writeOnce();
      } catch (...) {
        error = std::current_exception();
      }
      for (const auto& promise : served) {
        if (error) {
          promise.setException(error);
        } else {
          promise.setValue();
        }
      }
    }
  }
};

SerialFileWriter::SerialFileWriter(std::filesystem::path target, Render render, mode_t mode)
    : state_(std::make_shared<State>(std::move(target), std::move(render), mode)) {}

const std::filesystem::path& SerialFileWriter::target() const { return state_->target; }

Task<void> SerialFileWriter::write() {
  Task<void>::Promise promise;
  bool startDrain = false;
  {
    std::lock_guard guard(state_->mutex);
    state_->waiting.push_back(promise);
    // Only the call that turns draining from false to true submits a drain; the others ride on the
    // running one.
    startDrain = !std::exchange(state_->draining, true);
  }
  if (startDrain) {
    try {
      Executor::background().submit([state = state_] { state->drain(); });
    } catch (const ExecutorStopped&) {
      state_->refuse(std::current_exception());
    }
  }
  return promise.task();
}

std::optional<std::string> SerialFileWriter::recover() const {
  const FileLock lock(state_->lockFile);
  removeAbandonedTemporaries(state_->target);
  return readIfPresent(state_->target);
}

}  // namespace vandrelle
