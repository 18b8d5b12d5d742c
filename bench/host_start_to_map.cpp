// Times the desktop host from process start to the map of its window, with
// the stand-in application library in lib/ beside the copy of the host next
// to this program. Target: under 300 ms under Xvfb. bench/run_host_start_to_map
// runs it with an X server and a session bus of its own.
//
// Usage: host_start_to_map [runs]   (default 20)
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetMs = 300;
constexpr int kDeadlineMs = 10000;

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

std::optional<double> timeOneStart(Display* display, const std::string& host) {
  char* argv[] = {const_cast<char*>(host.c_str()), nullptr};
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, host.c_str(), nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  const bool mapped = waitForMap(display, start + std::chrono::milliseconds(kDeadlineMs));
  const auto end = Clock::now();
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XSync(display, True);  // drop the events of this run
  if (!mapped) return std::nullopt;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "No X display: run through bench/run_host_start_to_map\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  const std::string host = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vandrelle").string();

  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto time = timeOneStart(display, host);
    if (!time) {
      std::fprintf(stderr, "Run %d: the window was not mapped within %d ms\n", i + 1, kDeadlineMs);
      return 1;
    }
    times.push_back(*time);
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("host start to window map, %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", runs, times.front(),
              median, times.back());
  std::printf("target under %.0f ms: %s\n", kTargetMs, median < kTargetMs ? "met" : "MISSED");
  XCloseDisplay(display);
  return 0;
}
