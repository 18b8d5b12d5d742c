#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vandrelle::testkit {

// A program started beside the test with its standard input and output on
// pipes, for tests that talk to it line by line or kill it while it works.
// The destructor kills and reaps a child that is still running.
//
// Threads: the test's thread only.
class ChildProcess {
 public:
  struct Options {
    // "NAME=value" entries set for the child on top of the test's own
    // environment (an entry replaces a variable of the same name).
    std::vector<std::string> environment;
    // Where its standard error goes (created or truncated); empty: the test's.
    std::filesystem::path standardError;
  };

  ChildProcess(const std::string& program, const std::vector<std::string>& arguments, Options options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes `line` and a line feed to its standard input; throws when it no
  // longer reads.
  void writeLine(const std::string& line);
  // The next line it wrote (without the line feed); nullopt when it closed
  // its output or wrote no whole line within `timeout`.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Kills it with SIGKILL, reaps it, and returns the whole lines it wrote
  // before it died that were not read yet. Throws when it had already ended.
  std::vector<std::string> kill();
  // Waits until it has ended and reaps it: its wait status, or nullopt when
  // it still runs after `limit` (a safety net, not a speed check).
  std::optional<int> waitForExit(std::chrono::milliseconds limit);

 private:
  bool fillBuffer(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffer_;
};

}  // namespace vandrelle::testkit
