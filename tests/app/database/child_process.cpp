/*
 * Runs a program beside the test with posix_spawn, its standard output sent to a pipe whose read
 * end the parent keeps. readLine buffers the bytes read until a line feed arrives, with one
 * deadline per call. kill sends SIGKILL, reaps the child, and drains the lines left on the pipe.
 * The destructor kills and reaps a child that kill has not already reaped.
 */
#include "tests/app/database/child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vandrelle::testkit {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error(std::string("Cannot make a pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the write end becomes standard output, and the read end is closed so the child
  // holds only the writing side.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  // argv starts with the program path and must end with a null pointer.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The child inherits the test's environment.
  const int result = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  // The parent's copy of the write end is already closed, so once the child dies a read sees end
  // of file instead of waiting out its timeout.
  output_ = pipeEnds[0];
  if (result != 0) {
    ::close(output_);
    // posix_spawn returns its error number rather than setting errno.
    throw std::runtime_error("Cannot start " + program + ": " + std::strerror(result));
  }
}

ChildProcess::~ChildProcess() {
  // kill() sets pid_ to -1, so a child reaped there is not killed again.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(output_);
}

bool ChildProcess::fillBuffer(std::chrono::milliseconds timeout) {
  pollfd ready{.fd = output_, .events = POLLIN, .revents = 0};
  // A poll timeout or error returns false, leaving the buffer as it was.
  if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char chunk[4096];
  const ssize_t count = ::read(output_, chunk, sizeof chunk);
  // A read of zero means the child closed its output.
  if (count <= 0) return false;
  buffer_.append(chunk, static_cast<std::size_t>(count));
  return true;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  // One deadline covers every read this call makes; the time left is recomputed each round.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // A partial line stays in the buffer for a later call.
    if (const auto end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !fillBuffer(left)) return std::nullopt;
  }
}

std::vector<std::string> ChildProcess::kill() {
  if (::kill(pid_, SIGKILL) != 0) throw std::runtime_error("The child had ended before it was killed");
  // SIGKILL cannot be caught, so any other exit status means the child had finished or died of
  // something else.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) throw std::runtime_error("The child ended on its own");
  // Its end of the pipe is closed now: read what it wrote up to its death.
  std::vector<std::string> lines;
  while (auto line = readLine(std::chrono::milliseconds(1000))) lines.push_back(std::move(*line));
  // Lines read before the kill are not included, and a last line with no line feed is dropped.
  return lines;
}

}  // namespace vandrelle::testkit
