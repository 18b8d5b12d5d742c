#include "platform/files/serial_file_writer.h"

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/async/executor.h"
#include "platform/files/atomic_file.h"

namespace vandrelle {

struct SerialFileWriter::State {
  State(std::filesystem::path path, mode_t fileMode) : target(std::move(path)), mode(fileMode) {}

  const std::filesystem::path target;
  const mode_t mode;
  std::mutex mutex;
  std::optional<std::string> pending;           // guarded by mutex
  std::vector<Task<void>::Promise> waiting;     // guarded by mutex; served by the next write
  bool draining = false;                        // guarded by mutex

  // Writes pending contents until none is left; runs on the executor.
  void drain() {
    for (;;) {
      std::string content;
      std::vector<Task<void>::Promise> served;
      {
        std::lock_guard lock(mutex);
        if (!pending) {
          draining = false;
          return;
        }
        content = std::move(*pending);
        pending.reset();
        served.swap(waiting);
      }
      std::exception_ptr error;
      try {
        writeFileAtomically(target, content, mode);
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

SerialFileWriter::SerialFileWriter(std::filesystem::path target, mode_t mode)
    : state_(std::make_shared<State>(std::move(target), mode)) {}

const std::filesystem::path& SerialFileWriter::target() const { return state_->target; }

Task<void> SerialFileWriter::write(std::string content) {
  Task<void>::Promise promise;
  bool startDrain = false;
  {
    std::lock_guard lock(state_->mutex);
    state_->pending = std::move(content);
    state_->waiting.push_back(promise);
    startDrain = !std::exchange(state_->draining, true);
  }
  if (startDrain) Executor::background().submit([state = state_] { state->drain(); });
  return promise.task();
}

}  // namespace vandrelle
