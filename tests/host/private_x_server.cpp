#include "tests/host/private_x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace vandrelle::testkit {
namespace {

// The server writes its display number, then a newline, once it accepts clients.
std::string readDisplayNumber(int fd) {
  std::string number;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') number.push_back(c);
  return number;
}

// Starts Xvfb on a free display; returns the display's name (":N").
std::string startServer(pid_t& pid) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("Cannot make a pipe for Xvfb");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);  // dup2 clears close-on-exec
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // -noreset: by default the server resets when its last client leaves and
  // refuses connections meanwhile, so a program started right after the one
  // before it ended could not open the display.
  char* argv[] = {const_cast<char*>("Xvfb"),     const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                  const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),       const_cast<char*>("-noreset"),
                  const_cast<char*>("-screen"),   const_cast<char*>("0"),         const_cast<char*>("1920x1080x24"),
                  nullptr};
  const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  const std::string number = failed ? "" : readDisplayNumber(pipeEnds[0]);
  ::close(pipeEnds[0]);
  if (number.empty()) throw std::runtime_error("Cannot start Xvfb");
  return ":" + number;
}

}  // namespace

PrivateXServer::PrivateXServer() : display_(startServer(pid_)), displayVariable_("DISPLAY", display_) {}

PrivateXServer::~PrivateXServer() {
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace vandrelle::testkit
