#include "bench/screen_timing.h"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/settings.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string_view>

#include "app/widgets/theme_host.h"
#include "bench/processor_clock.h"
#include "platform/async/main_loop.h"

namespace vandrelle::bench {
namespace {

using Stopwatch = std::chrono::steady_clock;

double processorMilliseconds() { return processorSeconds() * 1e3; }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

enum class Redraw { whole, ownOnly };

// Runs the main loop until the window's frame clock has painted a frame at
// whose end `shown` holds; `redraw` says whether the whole window is
// invalidated first.
void waitForPaint(Gtk::Window& window, const std::function<bool()>& shown, Redraw redraw) {
  struct Wait {
    const std::function<bool()>& shown;
    bool painted = false;
  } wait{shown};
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
  const gulong handler = g_signal_connect_swapped(
      clock, "after-paint", G_CALLBACK(+[](Wait* wait) { wait->painted = wait->painted || wait->shown(); }), &wait);
  if (redraw == Redraw::whole) gtk_widget_queue_draw(GTK_WIDGET(window.gobj()));
  while (!wait.painted) g_main_context_iteration(nullptr, TRUE);
  g_signal_handler_disconnect(clock, handler);
}

// One run's figure: wall and processor milliseconds.
struct Sample {
  double wall = 0;
  double processor = 0;
};

// A warm-up sample, then kScreenRuns samples, `reset` after each.
Timings sampled(const std::function<Sample()>& sample, const std::function<void()>& reset) {
  sample();
  reset();
  Timings timings;
  for (int i = 0; i < kScreenRuns; ++i) {
    const Sample taken = sample();
    timings.walls.push_back(taken.wall);
    timings.processors.push_back(taken.processor);
    reset();
  }
  return timings;
}

// The frames of one run, each as its wall and processor time.
class FrameWatch {
 public:
  // A frame emits only the phases asked of it, so its first phase is
  // whichever of these comes first.
  explicit FrameWatch(Gtk::Window& window) : clock_(gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()))) {
    for (const char* phase : {"flush-events", "before-paint", "update", "layout", "paint"})
      handlers_.push_back(
          g_signal_connect_swapped(clock_, phase, G_CALLBACK(+[](FrameWatch* watch) { watch->begin(); }), this));
    handlers_.push_back(
        g_signal_connect_swapped(clock_, "after-paint", G_CALLBACK(+[](FrameWatch* watch) { watch->end(); }), this));
  }
  ~FrameWatch() {
    for (const gulong handler : handlers_) g_signal_handler_disconnect(clock_, handler);
  }

  // Counts the next frame from now rather than from its first phase.
  void startNow() { begin(); }
  // Runs the main loop until a frame ends with `shown` holding.
  void waitFor(const std::function<bool()>& shown) {
    shown_ = &shown;
    done_ = false;
    while (!done_) g_main_context_iteration(nullptr, TRUE);
  }
  // The slowest frame, by wall time.
  Sample slowest() const { return slowest_; }

 private:
  void begin() {
    if (inFrame_) return;  // a later phase of the frame, or the run's own start
    inFrame_ = true;
    wallStart_ = Stopwatch::now();
    processorStart_ = processorMilliseconds();
  }
  void end() {
    inFrame_ = false;
    const double wall = std::chrono::duration<double, std::milli>(Stopwatch::now() - wallStart_).count();
    if (wall > slowest_.wall) slowest_ = {wall, processorMilliseconds() - processorStart_};
    done_ = shown_ && (*shown_)();
  }

  GdkFrameClock* clock_;
  std::vector<gulong> handlers_;
  const std::function<bool()>* shown_ = nullptr;
  bool inFrame_ = false;
  bool done_ = false;
  Stopwatch::time_point wallStart_;
  double processorStart_ = 0;
  Sample slowest_;
};

Sample slowestFrameOf(Gtk::Window& window, const std::function<void()>& run,
                      const std::function<bool()>& shown) {
  FrameWatch watch(window);
  watch.startNow();
  run();
  watch.waitFor(shown);
  return watch.slowest();
}

}  // namespace

bool startGtkBench(const char* program) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "%s needs a display: run it under xvfb-run\n", program);
    return false;
  }
  Gtk::Main::init_gtkmm_internals();
  std::setlocale(LC_NUMERIC, "C");
  MainLoop::install();
  return true;
}

bool startScreenBench(const char* program) {
  if (!startGtkBench(program)) return false;
  Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  return true;
}

bool partWanted(int argc, char** argv, const char* part) {
  if (argc < 2) return true;
  return std::any_of(argv + 1, argv + argc, [part](const char* name) { return std::string_view(name) == part; });
}

ScreenBenchWindow::ScreenBenchWindow(int width, int height) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  modalHost.setTopmost(snackBarHost);
  modalHost.setContent(blank);
  window.set_default_size(width, height);
  window.add(modalHost);
  window.show_all();
  waitForPaintedFrame(window);
}

void iterateUntil(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

void printTimings(const char* what, const Timings& timings, double bar) {
  const auto& walls = timings.walls;
  const double wall = median(walls);
  std::printf("  %-56s %7.1f ms wall (fastest %5.1f) %7.1f ms processor   (bar under %.0f ms)%s\n", what, wall,
              *std::min_element(walls.begin(), walls.end()), median(timings.processors), bar,
              wall >= bar ? "  OVER" : "");
}

// Runs the main loop until the window's frame clock has painted one more
// frame.
void waitForPaintedFrame(Gtk::Window& window) {
  waitForFrameShowing(window, [] { return true; });
}

void waitForOwnFrame(Gtk::Window& window) {
  waitForPaint(window, [] { return true; }, Redraw::ownOnly);
}

void waitForFrameShowing(Gtk::Window& window, const std::function<bool()>& shown) {
  waitForPaint(window, shown, Redraw::whole);
}

void runPending() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Lets more than a refresh interval pass after the last frame, so that the
// frame clock starts the next frame as soon as it is asked for: the runs time
// the work of a frame, not the wait for the display's next refresh.
void settleFrameClock() {
  runPending();
  const auto until = Stopwatch::now() + std::chrono::milliseconds(40);
  while (Stopwatch::now() < until) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
}

// Draws the whole widget, scrolled out of view or not, as a frame would.
void drawWhole(Gtk::Widget& widget) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, std::max(1, widget.get_allocated_width()),
                                             std::max(1, widget.get_allocated_height()));
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  surface->flush();
}

// Times `run` kScreenRuns times after one warm-up; `reset` runs between the runs,
// untimed.
Timings timeRuns(const std::function<void()>& run, const std::function<void()>& reset) {
  return sampled(
      [&] {
        const auto start = Stopwatch::now();
        const double processorStart = processorMilliseconds();
        run();
        return Sample{std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count(),
                      processorMilliseconds() - processorStart};
      },
      reset);
}

Timings timeSlowestFrames(Gtk::Window& window, const std::function<void()>& run, const std::function<bool()>& shown,
                          const std::function<void()>& reset) {
  return sampled([&] { return slowestFrameOf(window, run, shown); }, reset);
}

void printLoad() {
  std::printf("machine load (uptime):");
  std::fflush(stdout);
  if (std::FILE* uptime = popen("uptime", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, uptime)) std::printf(" %s", line);
    pclose(uptime);
  }
}

}  // namespace vandrelle::bench
