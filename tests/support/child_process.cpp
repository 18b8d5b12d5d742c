/*
 * Starts a program with posix_spawn, with its standard input and output on two pipes, its standard
 * error optionally sent to a file, and the test's environment with overrides. The test then writes
 * lines to it and reads lines back through a buffer that fillBuffer tops up with poll and read.
 * The child is ended either by kill(), which expects it to die from SIGKILL, or by waitForExit(),
 * which waits on a process descriptor. Both set pid_ to -1 once the child is reaped, so the
 * destructor only kills and reaps a child still running before it closes both pipe ends.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vandrelle::testkit {

namespace {

// The test's environment with `overrides` set on top.
std::vector<std::string> childEnvironment(const std::vector<std::string>& overrides) {
  // The overrides come first; then each inherited entry is kept only when no override sets the
  // same name.
  std::vector<std::string> entries(overrides);
  for (char** entry = environ; *entry; ++entry) {
    const std::string inherited = *entry;
    // The name keeps its '=', so "HOME=/x" gives "HOME=", and an override "HOMEDIR=…" does not
    // replace it.
    const auto name = inherited.substr(0, inherited.find('=') + 1);
    bool replaced = false;
    for (const auto& override : overrides) replaced = replaced || override.starts_with(name);
    if (!replaced) entries.push_back(inherited);
  }
  return entries;
}

// The pointers point into `texts`, which must stay alive and unchanged while they are used; the
// trailing null ends the list as argv and envp require.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void makePipe(int ends[2]) {
  if (::pipe(ends) != 0) throw std::runtime_error(std::string("Cannot make a pipe: ") + std::strerror(errno));
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, Options options) {
  int outputEnds[2];
  int inputEnds[2];
  makePipe(outputEnds);
  makePipe(inputEnds);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outputEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
  // The child closes the parent's ends; holding the writing end of its own input, it would never
  // see end of file there.
  posix_spawn_file_actions_addclose(&actions, outputEnds[0]);
  posix_spawn_file_actions_addclose(&actions, inputEnds[1]);
  // The file is opened in the child, created or truncated, readable and writable by the owner
  // only.
  if (!options.standardError.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.standardError.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // argv[0] is the program path itself.
  std::vector<std::string> argumentTexts{program};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  auto environment = childEnvironment(options.environment);
  // The pointer lists are temporaries that live until the end of this statement, long enough for
  // posix_spawn to copy them.
  const int result = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, pointersTo(argumentTexts).data(),
                                   pointersTo(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(outputEnds[1]);
  ::close(inputEnds[0]);
  output_ = outputEnds[0];
  input_ = inputEnds[1];
  // Both remaining ends are closed before throwing, because a constructor that throws never runs
  // the destructor.
  if (result != 0) {
    ::close(output_);
    ::close(input_);
    throw std::runtime_error("Cannot start " + program + ": " + std::strerror(result));
  }
}

ChildProcess::~ChildProcess() {
  // pid_ is positive only while the child has not been reaped by kill() or waitForExit().
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(input_);
  ::close(output_);
}

// A write to a pipe nobody reads would end the test with SIGPIPE; a closed
// reading end shows as an error on the writing end first.
void ChildProcess::writeLine(const std::string& line) {
  // A zero timeout makes this poll only look at the pipe's present state for an error, without
  // waiting.
  pollfd writable{.fd = input_, .events = POLLOUT, .revents = 0};
  if (::poll(&writable, 1, 0) > 0 && (writable.revents & POLLERR))
    throw std::runtime_error("The child has stopped reading its input");
  const std::string text = line + "\n";
  // write may take only part of the text, so it is called again for the rest.
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t count = ::write(input_, text.data() + written, text.size() - written);
    if (count <= 0) throw std::runtime_error(std::string("The child does not read: ") + std::strerror(errno));
    written += static_cast<std::size_t>(count);
  }
}

bool ChildProcess::fillBuffer(std::chrono::milliseconds timeout) {
  pollfd ready{.fd = output_, .events = POLLIN, .revents = 0};
  // A timeout or an error in poll gives false, so readLine returns nullopt.
  if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char chunk[4096];
  const ssize_t count = ::read(output_, chunk, sizeof chunk);
  // A read of 0 is end of file: the child closed its output.
  if (count <= 0) return false;
  buffer_.append(chunk, static_cast<std::size_t>(count));
  return true;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // A whole line already in the buffer is returned before anything more is read; a partial tail
    // waits for its line feed.
    if (const auto end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    // The time left is recomputed on each round, so all the waiting together stays within
    // `timeout`.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !fillBuffer(left)) return std::nullopt;
  }
}

std::vector<std::string> ChildProcess::kill() {
  // A signal that cannot be sent is reported as the child having ended already.
  if (::kill(pid_, SIGKILL) != 0) throw std::runtime_error("The child had ended before it was killed");
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // The wait status must show death by SIGKILL; an exit code or another signal means it ended by
  // itself.
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) throw std::runtime_error("The child ended on its own");
  // Its end of the pipe is closed now: read what it wrote up to its death.
  std::vector<std::string> lines;
  while (auto line = readLine(std::chrono::milliseconds(1000))) lines.push_back(std::move(*line));
  return lines;
}

// Uses pidfd_open through syscall, and after the wait returns the raw wait status for WIFEXITED
// and WEXITSTATUS to decode.
std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
  // A process descriptor becomes readable when the process ends: the wait
  // is for that event, bounded by the limit.
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (process < 0) throw std::runtime_error(std::string("Cannot watch the child: ") + std::strerror(errno));
  pollfd ended{.fd = process, .events = POLLIN, .revents = 0};
  const int ready = ::poll(&ended, 1, static_cast<int>(limit.count()));
  ::close(process);
  // On a timeout pid_ is kept, so the destructor still kills and reaps the child.
  if (ready <= 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

}  // namespace vandrelle::testkit
