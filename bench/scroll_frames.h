#pragma once

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <cstddef>
#include <vector>

#include "app/widgets/virtual_list.h"

// How long the frames of a scroll take, for the benchmarks of long lists.
//
// Threads: the main thread of a benchmark, with GTK started.
namespace vandrelle::bench {

// One frame of a scroll. Its wall time is everything the main thread did
// from the end of the previous frame's paint to the end of its own: the
// scroll (where the list sets rows aside, binds and places new ones), any
// events, timers and idle callbacks run before the frame, and the frame's
// phases; only the time the loop spent asleep in poll (the wait for the
// frame clock's next tick) is left out. Every frame of the scroll counts.
struct ScrollFrame {
  std::size_t index = 0;
  double wall = 0;
  double processor = 0;  // the main thread's, where GTK does all of it
  double scroll = 0;     // setting the adjustment's new value
  double update = 0;     // the frame clock's update phase (tick callbacks)
  double layout = 0;     // its layout phase (sizes and allocations)
  double paint = 0;      // its paint phase, to the end of the frame
  double between = 0;    // the rest: events, timers and idle callbacks
  std::size_t rowsMade = 0;
  std::size_t rowsBound = 0;
  std::size_t rowsDrawn = 0;
  int pageLayouts = 0;  // times the scroll's content was allocated again
  double paintedArea = 0;  // the window's area drawn again, in thousands of pixels
  double startSeconds = 0;  // on the monotonic clock, to find the frame in a profile
  // The main thread's context switches: it slept waiting (on the X server's
  // reply, say), or another process took its core.
  long waits = 0;
  long preempted = 0;
};

using ScrollFrames = std::vector<ScrollFrame>;

// Scrolls `scroll` from where it is to its end, `step` pixels a frame, with
// the pointer over its middle as for a wheel, waiting for each frame to be
// painted in `window`; `list`, when given, is the list in it, whose rows are
// counted.
ScrollFrames scrollToTheEnd(Gtk::Window& window, Gtk::ScrolledWindow& scroll, int step,
                            const VirtualList* list = nullptr);

// What the rows of a bare window's column are: plain labels, or plain
// buttons, which take the pointer's hover as they pass under it.
enum class BareRows { labels, buttons };

// The floor under a scroll of the app's: a bare GTK window of the same size
// scrolling a static column of plain rows, `step` pixels a frame, from top to
// bottom again and again until `frameCount` frames are painted.
ScrollFrames scrollBareWindow(int width, int height, int step, std::size_t frameCount, BareRows rows);

// The floor of labels, then the buttons, printed beside the scroll they
// stand under (at most 2,000 frames each): what GTK alone spends on such a
// scroll under Xvfb.
void printBareWindowFloors(int width, int height, int step, std::size_t frameCount);

// The frames' median, 99th percentile and slowest in wall and processor
// time, beside the bar that every frame stays under 16 ms ("OVER" when the
// slowest wall time reaches it), the medians of each part, and the slowest
// frames one by one with what happened in them.
void printScrollFrames(const char* what, const ScrollFrames& frames);

}  // namespace vandrelle::bench
