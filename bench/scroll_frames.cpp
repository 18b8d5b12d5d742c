#include "bench/scroll_frames.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vandrelle::bench {
namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr double kFrameBar = 16;

double threadProcessorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double millisecondsBetween(Stopwatch::time_point from, Stopwatch::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Where the frame clock is within the current frame.
struct FrameMarks {
  Stopwatch::time_point paintStart;
  double paintStartProcessor = 0;
  double wall = 0;
  double processor = 0;
  bool painted = false;
};

void onBeforePaint(FrameMarks* marks) {
  marks->paintStart = Stopwatch::now();
  marks->paintStartProcessor = threadProcessorMilliseconds();
}

void onAfterPaint(FrameMarks* marks) {
  marks->wall = millisecondsBetween(marks->paintStart, Stopwatch::now());
  marks->processor = threadProcessorMilliseconds() - marks->paintStartProcessor;
  marks->painted = true;
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

}  // namespace

ScrollFrames scrollToTheEnd(Gtk::Window& window, const Glib::RefPtr<Gtk::Adjustment>& adjustment, int step) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
  FrameMarks marks;
  const gulong before = g_signal_connect_swapped(clock, "before-paint", G_CALLBACK(onBeforePaint), &marks);
  const gulong after = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(onAfterPaint), &marks);
  ScrollFrames frames;
  const double end = adjustment->get_upper() - adjustment->get_page_size();
  while (adjustment->get_value() < end) {
    const auto start = Stopwatch::now();
    const double processorStart = threadProcessorMilliseconds();
    adjustment->set_value(std::min(adjustment->get_value() + step, end));
    const double scroll = millisecondsBetween(start, Stopwatch::now());
    const double scrollProcessor = threadProcessorMilliseconds() - processorStart;
    marks.painted = false;
    gtk_widget_queue_draw(GTK_WIDGET(window.gobj()));
    while (!marks.painted) g_main_context_iteration(nullptr, TRUE);
    frames.scrolls.push_back(scroll);
    frames.frames.walls.push_back(scroll + marks.wall);
    frames.frames.processors.push_back(scrollProcessor + marks.processor);
  }
  g_signal_handler_disconnect(clock, before);
  g_signal_handler_disconnect(clock, after);
  return frames;
}

void printScrollFrames(const char* what, const ScrollFrames& frames) {
  const auto& walls = frames.frames.walls;
  const auto& processors = frames.frames.processors;
  if (walls.empty()) {
    std::printf("  %s: nothing to scroll\n", what);
    return;
  }
  const double slowest = *std::max_element(walls.begin(), walls.end());
  std::printf("  %s, %zu frames   (bar: every frame under %.0f ms)%s\n", what, walls.size(), kFrameBar,
              slowest >= kFrameBar ? "  OVER" : "");
  std::printf(
      "    wall:      median %5.1f ms, 99th percentile %5.1f ms, "
      "slowest %5.1f ms\n",
      percentile(walls, 0.5), percentile(walls, 0.99), slowest);
  std::printf(
      "    processor: median %5.1f ms, 99th percentile %5.1f ms, "
      "slowest %5.1f ms (main thread)\n",
      percentile(processors, 0.5), percentile(processors, 0.99),
      *std::max_element(processors.begin(), processors.end()));
  std::printf(
      "    the scroll's own work (rows set aside, bound, placed): "
      "median %.2f ms, slowest %.2f ms\n",
      percentile(frames.scrolls, 0.5), *std::max_element(frames.scrolls.begin(), frames.scrolls.end()));
}

}  // namespace vandrelle::bench
