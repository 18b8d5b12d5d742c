#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vandrelle::testkit {

// A program started beside the test with its standard output on a pipe, for
// tests that kill it while it works. The destructor kills and reaps a child
// that is still running.
//
// Threads: the test's thread only.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line it wrote (without the line feed); nullopt when it closed
  // its output or wrote no whole line within `timeout`.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Kills it with SIGKILL, reaps it, and returns the whole lines it wrote
  // before it died that were not read yet. Throws when it had already ended.
  std::vector<std::string> kill();

 private:
  bool fillBuffer(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffer_;
};

}  // namespace vandrelle::testkit
