#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/window.h>

#include <vector>

#include "bench/screen_timing.h"

// How long the frames of a scroll take, for the benchmarks of long lists.
//
// Threads: the main thread of a benchmark, with GTK started.
namespace vandrelle::bench {

// Each frame's own work: the scroll itself (where a list sets rows aside and
// binds new ones) and the frame from its first phase to the end of its paint,
// so the wait for the display's next refresh is not counted. Processor time
// is the main thread's, where GTK does all of it.
struct ScrollFrames {
  Timings frames;
  std::vector<double> scrolls;  // wall time of the scroll's own work
};

// Scrolls `adjustment` from where it is to its end, `step` pixels a frame,
// waiting for each frame to be painted in `window`.
ScrollFrames scrollToTheEnd(Gtk::Window& window, const Glib::RefPtr<Gtk::Adjustment>& adjustment, int step);

// The frames' median, 99th percentile and slowest in wall and processor
// time, beside the bar that every frame stays under 16 ms; "OVER" when the
// slowest wall time reaches it.
void printScrollFrames(const char* what, const ScrollFrames& frames);

}  // namespace vandrelle::bench
