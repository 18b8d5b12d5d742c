#pragma once

#include <future>
#include <mutex>
#include <optional>

namespace vandrelle::testkit {

// A gate that a local server's handler passes before it answers: open unless
// held, so a test can keep requests waiting at a moment it chooses.
//
// Threads: any; `pass` blocks the server's handler thread while held.
class RequestGate {
 public:
  RequestGate();
  // Open again at the end, so that no handler thread waits forever.
  ~RequestGate();
  RequestGate(const RequestGate&) = delete;
  RequestGate& operator=(const RequestGate&) = delete;

  // Requests that arrive from now on wait until `release`.
  void hold();
  // Lets every waiting and later request through.
  void release();
  // Returns once the gate is open.
  void pass();

 private:
  std::mutex mutex_;
  std::shared_future<void> open_;            // guarded by mutex_; ready unless held
  std::optional<std::promise<void>> held_;   // guarded by mutex_
};

}  // namespace vandrelle::testkit
