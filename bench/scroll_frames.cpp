/*
 * Times each frame of a scroll to the end of a list and prints their spread and the slowest of
 * them. scrollCountingDraws hooks the window's frame clock phases, the content's size-allocate,
 * the draw signals of the window and the given rows, and the main context's poll function into one
 * FrameMarks. It then steps the vertical adjustment and iterates the main loop until after-paint
 * marks the frame painted. A frame's wall time runs from the end of the previous frame, less the
 * time the loop slept in poll, so idle waits between frames are left out. scrollBareWindow runs
 * the same scroll over a plain GTK column as a floor, and printScrollFrames reports either kind of
 * run.
 */
#include "bench/scroll_frames.h"

#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "bench/screen_timing.h"

namespace vandrelle::bench {
namespace {

using Stopwatch = std::chrono::steady_clock;

// Frames of this many wall milliseconds or more count against the bar; one such frame marks the
// run OVER.
constexpr double kFrameBar = 16;
// How many of the slowest frames printSlowest lists, or fewer when the run has fewer frames.
constexpr std::size_t kSlowestShown = 12;

// Processor time of the calling thread alone, in milliseconds: 2 s and 500000 ns give 2000 + 0.5 =
// 2000.5 ms.
double threadProcessorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The calling thread's usage, read here only for its voluntary (ru_nvcsw) and involuntary
// (ru_nivcsw) context switches.
rusage threadUsage() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage;
}

// Fractional milliseconds; negative when `to` comes before `from`.
double millisecondsBetween(Stopwatch::time_point from, Stopwatch::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The main loop's time asleep in poll, added up; a poll function takes no
// data of its own.
double asleepMilliseconds = 0;
// Voluntary switches taken inside poll, so that onAfterPaint can leave them out of a frame's
// waits.
long asleepSwitches = 0;
// The main context's own poll function, saved by scrollCountingDraws before timedPoll replaces it,
// and put back once the scroll ends.
GPollFunc plainPoll = nullptr;

// Calls the saved poll unchanged and adds the time it blocked, and the switches it took, to the
// file-level totals.
gint timedPoll(GPollFD* fds, guint count, gint timeout) {
  const long switches = threadUsage().ru_nvcsw;
  const auto start = Stopwatch::now();
  const gint ready = plainPoll(fds, count, timeout);
  asleepMilliseconds += millisecondsBetween(start, Stopwatch::now());
  asleepSwitches += threadUsage().ru_nvcsw - switches;
  return ready;
}

// Where the frame clock is within the current frame, and what the list and
// the page did since the last frame ended.
struct FrameMarks {
  Stopwatch::time_point frameStart;
  Stopwatch::time_point updateEnd;
  Stopwatch::time_point layoutEnd;
  Stopwatch::time_point lastPainted;  // the end of the previous frame
  // Thread processor milliseconds at the end of the previous frame.
  double lastPaintedProcessor = 0;
  // The asleep total at the end of the previous frame; the total now, less this, is the current
  // frame's sleep.
  double lastPaintedAsleep = 0;
  rusage lastPaintedUsage{};
  long lastPaintedSwitches = 0;
  // The frame being filled: the scroll loop sets its index, start and scroll time, the draw
  // handlers count into it, and onAfterPaint sets the rest.
  ScrollFrame frame;
  // Cleared by the scroll loop before each step and set by onAfterPaint; the loop iterates until
  // it is set.
  bool painted = false;
  // Size-allocates of the scrolled content since the last frame ended; onAfterPaint puts it back
  // to zero.
  int pageLayouts = 0;
};

// All three marks start at the same instant, so a phase that does not run in this frame measures
// zero instead of reading an older time.
void onBeforePaint(FrameMarks* marks) {
  marks->frameStart = marks->updateEnd = marks->layoutEnd = Stopwatch::now();
}

// Connected after the update handlers, so the mark falls once their work is done; it moves
// layoutEnd too, so a frame with no layout phase shows zero layout.
void onUpdated(FrameMarks* marks) { marks->updateEnd = marks->layoutEnd = Stopwatch::now(); }

// Connected after the layout handlers, so the mark falls once the layout work is done.
void onLaidOut(FrameMarks* marks) { marks->layoutEnd = Stopwatch::now(); }

// Fills the frame's figures at its end, then rolls every last-painted mark forward to now, so the
// next frame counts from here.
void onAfterPaint(FrameMarks* marks) {
  const auto now = Stopwatch::now();
  const double processor = threadProcessorMilliseconds();
  ScrollFrame& frame = marks->frame;
  // If 20 ms passed since the last paint and 12 ms of it were spent asleep in poll, the frame's
  // wall is 8 ms.
  frame.wall = millisecondsBetween(marks->lastPainted, now) - (asleepMilliseconds - marks->lastPaintedAsleep);
  frame.processor = processor - marks->lastPaintedProcessor;
  frame.update = millisecondsBetween(marks->frameStart, marks->updateEnd);
  frame.layout = millisecondsBetween(marks->updateEnd, marks->layoutEnd);
  frame.paint = millisecondsBetween(marks->layoutEnd, now);
  // What the wall holds outside the scroll call and the three phases: 8 ms less scroll 0.5, update
  // 1, layout 2 and paint 3 leaves 1.5 ms; clamped at zero because the pieces come from separate
  // clock reads.
  frame.between = std::max(0.0, frame.wall - frame.scroll - frame.update - frame.layout - frame.paint);
  frame.pageLayouts = marks->pageLayouts;
  const rusage usage = threadUsage();
  // Voluntary switches outside poll: the thread's total since the last frame, less the ones taken
  // asleep.
  frame.waits = usage.ru_nvcsw - marks->lastPaintedUsage.ru_nvcsw - (asleepSwitches - marks->lastPaintedSwitches);
  frame.preempted = usage.ru_nivcsw - marks->lastPaintedUsage.ru_nivcsw;
  marks->lastPaintedUsage = usage;
  marks->lastPaintedSwitches = asleepSwitches;
  marks->lastPainted = now;
  marks->lastPaintedProcessor = processor;
  marks->lastPaintedAsleep = asleepMilliseconds;
  marks->pageLayouts = 0;
  marks->painted = true;
}

// Each size-allocate of the scrolled content counts as one page layout in the current frame.
void onPageAllocated(GtkWidget*, GdkRectangle*, FrameMarks* marks) { ++marks->pageLayouts; }

// Returning FALSE lets the row draw as usual; this only counts the draw.
gboolean onRowDrawn(GtkWidget*, cairo_t*, FrameMarks* marks) {
  ++marks->frame.rowsDrawn;
  return FALSE;
}

// Adds the clip's area in thousands of pixels: a 400 by 50 clip adds 20. Returning FALSE leaves
// the drawing itself to the window.
gboolean onWindowDrawn(GtkWidget*, cairo_t* cr, FrameMarks* marks) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  marks->frame.paintedArea += (x2 - x1) * (y2 - y1) / 1e3;
  return FALSE;
}

// Nearest rank on a sorted copy, at index fraction × size capped at the last. With 200 values,
// 0.99 picks index 198; with 50 values it picks 49, the slowest. The values must not be empty;
// printScrollFrames returns before this on no frames.
double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// One figure from each frame, in frame order, for percentile and printSpread.
template <class Part>
std::vector<double> each(const ScrollFrames& frames, Part part) {
  std::vector<double> values;
  values.reserve(frames.size());
  for (const ScrollFrame& frame : frames) values.push_back(part(frame));
  return values;
}

void printSpread(const char* what, const std::vector<double>& values) {
  std::printf("    %-10s median %5.1f ms, 99th percentile %5.1f ms, slowest %5.1f ms\n", what,
              percentile(values, 0.5), percentile(values, 0.99), *std::max_element(values.begin(), values.end()));
}

// Takes the frames by value so that partial_sort can reorder the copy; only the first `shown` are
// sorted, slowest wall first.
void printSlowest(ScrollFrames frames) {
  const std::size_t shown = std::min(kSlowestShown, frames.size());
  std::partial_sort(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(shown), frames.end(),
                    [](const ScrollFrame& a, const ScrollFrame& b) { return a.wall > b.wall; });
  std::printf(
      "    the %zu slowest frames (ms; \"waiting\" is wall beyond the main thread's processor time: the X server's\n"
      "    replies or another process on its core; \"slept\" and \"taken\" count the thread's switches for each):\n"
      "    %6s %6s %6s %6s %6s %6s %6s %6s %7s %5s %5s %5s %5s %5s %5s %6s %12s\n",
      shown, "frame", "wall", "proc", "scroll", "update", "layout", "paint", "betwn", "waiting", "slept", "taken",
      "made", "bound", "drawn", "relay", "kpx", "start s");
  for (std::size_t i = 0; i < shown; ++i) {
    const ScrollFrame& f = frames[i];
    // The waiting column is wall less processor, clamped at zero.
    std::printf("    %6zu %6.1f %6.1f %6.2f %6.2f %6.2f %6.2f %6.2f %7.1f %5ld %5ld %5zu %5zu %5zu %5d %6.0f %12.4f\n",
                f.index, f.wall, f.processor, f.scroll, f.update, f.layout, f.paint, f.between,
                std::max(0.0, f.wall - f.processor), f.waits, f.preempted, f.rowsMade, f.rowsBound, f.rowsDrawn,
                f.pageLayouts, f.paintedArea, f.startSeconds);
  }
}

// A wheel scrolls what lies under the pointer, so the pointer stays over the
// list as its rows pass under it.
void pointAtTheMiddleOf(Gtk::ScrolledWindow& scroll) {
  int x = 0, y = 0;
  // The scrolled window's GdkWindow origin on the screen; its allocation is relative to that, so
  // adding the two gives the screen point at its middle.
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(scroll.gobj())), &x, &y);
  const Gtk::Allocation place = scroll.get_allocation();
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  gdk_device_warp(pointer, gdk_screen_get_default(), x + place.get_x() + place.get_width() / 2,
                  y + place.get_y() + place.get_height() / 2);
  // Waits until the display has handled the warp, so the pointer is in place before the first
  // step.
  gdk_display_sync(gdk_display_get_default());
}

// Scrolls as scrollToTheEnd does, counting the draws of `rows`.
ScrollFrames scrollCountingDraws(Gtk::Window& window, Gtk::ScrolledWindow& scroll, int step, const VirtualList* list,
                                 const std::vector<Gtk::Widget*>& rows) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
  GtkWidget* content = gtk_bin_get_child(GTK_BIN(scroll.gobj()));
  FrameMarks marks;
  // update and layout are connected with G_CONNECT_AFTER, so their marks fall after the handlers
  // connected normally have run.
  const gulong handlers[] = {
      g_signal_connect_swapped(clock, "before-paint", G_CALLBACK(onBeforePaint), &marks),
      g_signal_connect_data(clock, "update", G_CALLBACK(onUpdated), &marks, nullptr,
                            GConnectFlags(G_CONNECT_SWAPPED | G_CONNECT_AFTER)),
      g_signal_connect_data(clock, "layout", G_CALLBACK(onLaidOut), &marks, nullptr,
                            GConnectFlags(G_CONNECT_SWAPPED | G_CONNECT_AFTER)),
      g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(onAfterPaint), &marks),
  };
  const gulong allocated = g_signal_connect(content, "size-allocate", G_CALLBACK(onPageAllocated), &marks);
  const gulong drawn = g_signal_connect(window.gobj(), "draw", G_CALLBACK(onWindowDrawn), &marks);
  std::vector<std::pair<GtkWidget*, gulong>> rowsWatched;
  // Only the rows given now are watched; rows that the list makes during the scroll are not
  // counted as drawn.
  for (Gtk::Widget* row : rows)
    rowsWatched.emplace_back(row->gobj(), g_signal_connect(row->gobj(), "draw", G_CALLBACK(onRowDrawn), &marks));
  // Swaps in timedPoll for the whole scroll, so the loop's sleep is counted; the saved function
  // comes back before the handlers are disconnected.
  plainPoll = g_main_context_get_poll_func(nullptr);
  g_main_context_set_poll_func(nullptr, timedPoll);

  pointAtTheMiddleOf(scroll);
  const auto adjustment = scroll.get_vadjustment();
  ScrollFrames frames;
  // The highest value the adjustment takes. A list that already fits its page has end at or below
  // the value, and the run gives no frames.
  const double end = adjustment->get_upper() - adjustment->get_page_size();
  // The first frame counts from here, so it includes its own scroll step.
  marks.lastPainted = Stopwatch::now();
  marks.lastPaintedProcessor = threadProcessorMilliseconds();
  marks.lastPaintedAsleep = asleepMilliseconds;
  marks.lastPaintedUsage = threadUsage();
  marks.lastPaintedSwitches = asleepSwitches;
  while (adjustment->get_value() < end) {
    // The frame's start, which is the end of the previous frame, in seconds on the steady clock.
    const double startSeconds = std::chrono::duration<double>(marks.lastPainted.time_since_epoch()).count();
    marks.frame = ScrollFrame{.index = frames.size(), .startSeconds = startSeconds};
    // The list's counts before the step, so the differences after the paint belong to this frame;
    // without a list both stay zero.
    const std::size_t made = list ? list->madeCount() : 0;
    const std::size_t bound = list ? list->boundCount() : 0;
    const auto start = Stopwatch::now();
    // Clamped to end, so the last step lands on end and stops the loop: at value 950, step 100 and
    // end 1000, it sets 1000.
    adjustment->set_value(std::min(adjustment->get_value() + step, end));
    // Only the set_value call and the handlers it runs before returning.
    marks.frame.scroll = millisecondsBetween(start, Stopwatch::now());
    marks.painted = false;
    // A frame even when the scroll damaged nothing; what it paints is what
    // the scroll itself made GTK draw again.
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
    while (!marks.painted) g_main_context_iteration(nullptr, TRUE);
    marks.frame.rowsMade = list ? list->madeCount() - made : 0;
    marks.frame.rowsBound = list ? list->boundCount() - bound : 0;
    frames.push_back(marks.frame);
  }

  g_main_context_set_poll_func(nullptr, plainPoll);
  g_signal_handler_disconnect(content, allocated);
  g_signal_handler_disconnect(window.gobj(), drawn);
  for (const auto& [row, handler] : rowsWatched) g_signal_handler_disconnect(row, handler);
  for (const gulong handler : handlers) g_signal_handler_disconnect(clock, handler);
  return frames;
}

}  // namespace

// Watches the list's children as they are at the start; get_children is not const, hence the cast.
// Without a list, no rows are watched and made and bound stay zero.
ScrollFrames scrollToTheEnd(Gtk::Window& window, Gtk::ScrolledWindow& scroll, int step, const VirtualList* list) {
  return scrollCountingDraws(window, scroll, step, list,
                             list ? const_cast<VirtualList*>(list)->get_children() : std::vector<Gtk::Widget*>{});
}

// A window of kRows plain rows, 56 pixels high and 8 apart, with no VirtualList. It scrolls them
// from the top again and again until frameCount frames are gathered, numbering them across the
// passes.
ScrollFrames scrollBareWindow(int width, int height, int step, std::size_t frameCount, BareRows rows) {
  constexpr int kRows = 600;
  Gtk::Window window;
  Gtk::ScrolledWindow scroll;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  std::vector<std::unique_ptr<Gtk::Widget>> row;
  for (int i = 0; i < kRows; ++i) {
    const std::string text = "Row " + std::to_string(i) + ", a plain row of a static list";
    if (rows == BareRows::labels)
      row.push_back(std::make_unique<Gtk::Label>(text));
    else
      row.push_back(std::make_unique<Gtk::Button>(text));
    row.back()->set_size_request(-1, 56);
    column.pack_start(*row.back(), Gtk::PACK_SHRINK);
  }
  // No horizontal scrollbar; the vertical one shows when the column is taller than the view.
  scroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll.add(column);
  window.set_default_size(width, height);
  window.add(scroll);
  window.show_all();
  // One painted frame and a settled clock, so the first step times neither the window's opening
  // frames nor a wait for the next refresh.
  waitForPaintedFrame(window);
  settleFrameClock();
  ScrollFrames frames;
  while (frames.size() < frameCount) {
    // Back to the top and painted before each pass; that frame is not counted, since the hooks are
    // connected only inside scrollCountingDraws.
    scroll.get_vadjustment()->set_value(0);
    waitForPaintedFrame(window);
    for (ScrollFrame& frame : scrollCountingDraws(window, scroll, step, nullptr, column.get_children())) {
      // Frames left over from the last pass are dropped once frameCount is reached.
      if (frames.size() == frameCount) break;
      frame.index = frames.size();
      frames.push_back(frame);
    }
  }
  return frames;
}

void printBareWindowFloors(int width, int height, int step, std::size_t frameCount) {
  // Enough frames for the tail, without minutes of a slow floor.
  frameCount = std::min<std::size_t>(frameCount, 2'000);
  // Two floors at the same size and step: plain labels, then plain buttons that the pointer passes
  // over.
  printScrollFrames("the floor: a bare GTK window of plain labels, the same size and step",
                    scrollBareWindow(width, height, step, frameCount, BareRows::labels));
  printScrollFrames(
      "beside it, GTK's own hover: a bare GTK window of plain buttons passing under the pointer (each one in view is "
      "drawn again every frame)",
                    scrollBareWindow(width, height, step, frameCount, BareRows::buttons));
}

void printScrollFrames(const char* what, const ScrollFrames& frames) {
  // A run with no frames prints this one line and nothing else.
  if (frames.empty()) {
    std::printf("  %s: nothing to scroll\n", what);
    return;
  }
  const std::vector<double> walls = each(frames, [](const ScrollFrame& f) { return f.wall; });
  const double slowest = *std::max_element(walls.begin(), walls.end());
  // Counted with >=, the same test that marks the run OVER.
  const auto over = std::count_if(walls.begin(), walls.end(), [](double wall) { return wall >= kFrameBar; });
  std::printf("  %s, %zu frames, all counted   (bar: every frame under %.0f ms)%s\n", what, frames.size(), kFrameBar,
              slowest >= kFrameBar ? "  OVER" : "");
  std::printf("    frames of %.0f ms or more: %td\n", kFrameBar, over);
  printSpread("wall:", walls);
  printSpread("processor:", each(frames, [](const ScrollFrame& f) { return f.processor; }));
  printSpread("scroll:", each(frames, [](const ScrollFrame& f) { return f.scroll; }));
  printSpread("update:", each(frames, [](const ScrollFrame& f) { return f.update; }));
  printSpread("layout:", each(frames, [](const ScrollFrame& f) { return f.layout; }));
  printSpread("paint:", each(frames, [](const ScrollFrame& f) { return f.paint; }));
  printSpread("between:", each(frames, [](const ScrollFrame& f) { return f.between; }));
  const std::vector<double> areas = each(frames, [](const ScrollFrame& f) { return f.paintedArea; });
  std::printf("    area drawn again: median %.0f, 99th percentile %.0f, most %.0f thousand pixels a frame\n",
              percentile(areas, 0.5), percentile(areas, 0.99), *std::max_element(areas.begin(), areas.end()));
  std::size_t made = 0, bound = 0, drawn = 0, relaid = 0;
  for (const ScrollFrame& f : frames) {
    made += f.rowsMade;
    bound += f.rowsBound;
    drawn += f.rowsDrawn;
    // Counts frames with at least one page layout, not the layouts themselves.
    relaid += f.pageLayouts > 0 ? 1 : 0;
  }
  std::printf("    rows made while scrolling %zu, rows bound %zu, rows drawn %zu, frames that laid out the page %zu\n",
              made, bound, drawn, relaid);
  printSlowest(frames);
}

}  // namespace vandrelle::bench
