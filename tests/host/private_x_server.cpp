#include "tests/host/private_x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace vandrelle::testkit {
namespace {

// The server writes its display number, then a newline, once it accepts clients.
std::string readDisplayNumber(int fd) {
  std::string number;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') number.push_back(c);
  return number;
}

// In the forked child, before Xvfb replaces it: the server dies with the
// thread that started it, so a test program that crashes leaves no server
// behind, and its standard streams are /dev/null, so it never holds the
// program's output open. Other inherited descriptors stay: with every one of
// them closed the programs on the display lost their accessibility bus.
// Only async-signal-safe calls here: the parent may have threads.
[[noreturn]] void becomeServer(int displayPipe, pid_t starter, char* const argv[]) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != starter) ::_exit(1);  // the parent died before the line above
  if (::dup2(displayPipe, 3) != 3) ::_exit(1);  // dup2 clears close-on-exec
  const int nothing = ::open("/dev/null", O_RDWR);
  for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (nothing < 0 || ::dup2(nothing, stream) != stream) ::_exit(1);
  if (nothing > STDERR_FILENO) ::close(nothing);
  ::execvp(argv[0], argv);
  ::_exit(127);
}

// Starts Xvfb on a free display; returns the display's name (":N").
std::string startServer(pid_t& pid) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("Cannot make a pipe for Xvfb");
  // -noreset: by default the server resets when its last client leaves and
  // refuses connections meanwhile, so a program started right after the one
  // before it ended could not open the display.
  char* argv[] = {const_cast<char*>("Xvfb"),     const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                  const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),       const_cast<char*>("-noreset"),
                  const_cast<char*>("-screen"),   const_cast<char*>("0"),         const_cast<char*>("1920x1080x24"),
                  nullptr};
  const pid_t starter = ::getpid();
  pid = ::fork();
  if (pid == 0) becomeServer(pipeEnds[1], starter, argv);
  ::close(pipeEnds[1]);
  const std::string number = pid < 0 ? "" : readDisplayNumber(pipeEnds[0]);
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
