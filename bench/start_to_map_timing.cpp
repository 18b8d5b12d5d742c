#include "start_to_map_timing.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace vandrelle::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Waits for the next top-level window to be mapped on the screen.
bool waitForMap(Display* display, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return true;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    poll(&connection, 1, static_cast<int>(std::max<long>(left, 0)));
  }
  return false;
}

}  // namespace

std::optional<double> timeStartToMap(Display* display, const std::string& program, int deadlineMs,
                                     const std::function<void(pid_t)>& whileShown) {
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  const bool mapped = waitForMap(display, start + std::chrono::milliseconds(deadlineMs));
  const auto end = Clock::now();
  if (mapped && whileShown) whileShown(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XSync(display, True);  // drop the events of this run
  if (!mapped) return std::nullopt;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace vandrelle::bench
