/*
 * Spawns a program and times it from just before the spawn to the first MapNotify of a window that
 * is not override-redirect, read from the root window's substructure events. The caller's callback
 * then runs while the window is up. After that the program gets SIGTERM, is reaped, and the
 * display's queued events are discarded.
 */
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

// Waits for the next top-level window to be mapped on the screen: the
// window, or 0 when none was mapped by `deadline`.
Window waitForMap(Display* display, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    // Events already queued by Xlib are drained first, because poll on the socket would not report
    // them.
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Sleeps until X data arrives or the deadline passes. A negative remainder is clamped to 0 so
    // poll never blocks indefinitely.
    poll(&connection, 1, static_cast<int>(std::max<long>(left, 0)));
  }
  return 0;
}

}  // namespace

std::optional<double> timeStartToMap(Display* display, const std::string& program, int deadlineMs,
                                     const std::function<void(pid_t, Window)>& whileShown) {
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  const Window mapped = waitForMap(display, start + std::chrono::milliseconds(deadlineMs));
  // The end time is taken before whileShown, so the callback's time never counts toward the start.
  const auto end = Clock::now();
  if (mapped && whileShown) whileShown(pid, mapped);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XSync(display, True);  // drop the events of this run
  if (!mapped) return std::nullopt;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace vandrelle::bench
