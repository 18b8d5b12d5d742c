// Times the desktop host from process start to the map of its window, with
// the stand-in application library in lib/ beside the copy of the host next
// to this program. Target: under 300 ms under Xvfb. bench/run_host_start_to_map
// runs it with an X server and a session bus of its own.
//
// Usage: host_start_to_map [runs]   (default 20)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "start_to_map_timing.h"

namespace {

constexpr double kTargetMs = 300;
constexpr int kDeadlineMs = 10000;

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
    const auto time = vandrelle::bench::timeStartToMap(display, host, kDeadlineMs);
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
