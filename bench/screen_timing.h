#pragma once

#include <gtkmm/box.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <functional>
#include <vector>

#include "bench/bench_size.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"

// What the screen benchmarks share: frames waited for on the frame clock,
// whole-widget drawing, runs timed in wall and processor time, and the
// printed figures beside their bars.
//
// Threads: the main thread of a benchmark, with GTK started.
namespace vandrelle::bench {

inline const int kScreenRuns = sizeFor(15, 1);

// Starts GTK as the app runs it (gtkmm, numbers in the "C" locale, the main
// loop installed); false, with a line naming `program`, without a display.
bool startGtkBench(const char* program);
// startGtkBench with the desktop's animations off, so that a run times one
// frame's work.
bool startScreenBench(const char* program);
// Whether the part of a benchmark named `part` is to run: every part when the
// program is given no names, else only the parts named.
bool partWanted(int argc, char** argv, const char* part);
// Runs the main context until `done` holds.
void iterateUntil(const std::function<bool()>& done);

struct Timings {
  std::vector<double> walls;
  std::vector<double> processors;
};

// A window of the light theme, shown and painted, holding the modal host
// (the snack-bar host on top) with a blank page as its content, as the app
// holds its pages.
struct ScreenBenchWindow {
  ScreenBenchWindow(int width, int height);

  ModalHost modalHost;
  SnackBarHost snackBarHost;
  Gtk::Window window;
  Gtk::Box blank{Gtk::ORIENTATION_VERTICAL};
};

// Times `run` kScreenRuns times after one warm-up; `reset` runs between the
// runs, untimed.
Timings timeRuns(const std::function<void()>& run, const std::function<void()>& reset);
// Times kScreenRuns runs after one warm-up, each by its slowest frame: `run`
// starts it, then the main loop runs until a painted frame of `window` ends
// with `shown` holding. The first frame counts from the start of `run` (what
// it builds is that frame's work), each later one from its first phase to
// the end of its paint, so the waits for the display's refresh between them
// are not counted. `reset` runs between the runs, untimed.
Timings timeSlowestFrames(Gtk::Window& window, const std::function<void()>& run, const std::function<bool()>& shown,
                          const std::function<void()>& reset);
// One line: the median wall time (and the fastest), the median processor
// time and the bar, marked "OVER" when the median reaches it.
void printTimings(const char* what, const Timings& timings, double bar);
void printLoad();

// Runs the main loop until the window's frame clock has painted one more frame.
void waitForPaintedFrame(Gtk::Window& window);
// Runs the main loop until the window's frame clock has painted the frame
// that a change just made has asked for, asking nothing more of it: that
// frame draws only what the change invalidated, as it would in the app.
void waitForOwnFrame(Gtk::Window& window);
// Runs the main loop until the window's frame clock has painted a frame at
// whose end `shown` holds: the first frame that shows it.
void waitForFrameShowing(Gtk::Window& window, const std::function<bool()>& shown);
// Runs what the main context has ready.
void runPending();
// Lets more than a refresh interval pass after the last frame, so that the
// frame clock starts the next frame as soon as it is asked for: the runs time
// the work of a frame, not the wait for the display's next refresh.
void settleFrameClock();
// Draws the whole widget, scrolled out of view or not, as a frame would.
void drawWhole(Gtk::Widget& widget);

}  // namespace vandrelle::bench
