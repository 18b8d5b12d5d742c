/*
 * Reads the server-stamped times of DAMAGE events on one window over an X connection of its own
 * and turns them into frames and gap figures. The constructor subscribes to raw damage rectangles
 * and makes an unmapped 1 × 1 window whose property changes return the server's time. serverTime,
 * framesBetween and firstFrameFrom all drain that connection into damageTimes_, so damage read
 * while waiting for the clock is kept. A caller takes serverTime before acting, then passes
 * framesBetween for that span to gapsAfter and describeGaps.
 */
#include "bench/painted_frames.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

namespace vandrelle::bench {
namespace {

// Damage events at most 2 ms after the previous one are rectangles of the same frame.
constexpr long kFramePauseMs = 2;

Display* openDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("No X display");
  return display;
}

}  // namespace

struct PaintedFrames::Connection {
  Display* display = openDisplay();
  int damageEvent = 0;
  Damage damage = 0;
  Window clockWindow = 0;  // a window of ours whose property changes give the server's time
  Atom clockAtom = 0;
};

PaintedFrames::PaintedFrames(unsigned long window) : connection_(std::make_unique<Connection>()) {
  auto& c = *connection_;
  int damageError = 0;
  if (!XDamageQueryExtension(c.display, &c.damageEvent, &damageError))
    throw std::runtime_error("The X server has no DAMAGE extension");
  c.damage = XDamageCreate(c.display, window, XDamageReportRawRectangles);
  c.clockWindow = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), 0, 0, 1, 1, 0, 0, 0);
  // Only property changes are selected on the clock window, so these are the only events it
  // raises.
  XSelectInput(c.display, c.clockWindow, PropertyChangeMask);
  c.clockAtom = XInternAtom(c.display, "VANDRELLE_BENCH_CLOCK", False);
  XSync(c.display, False);
}

PaintedFrames::~PaintedFrames() {
  auto& c = *connection_;
  XDamageDestroy(c.display, c.damage);
  XDestroyWindow(c.display, c.clockWindow);
  XCloseDisplay(c.display);
}

void PaintedFrames::readPending() {
  auto& c = *connection_;
  while (XPending(c.display)) {
    XEvent event;
    XNextEvent(c.display, &event);
    if (event.type == c.damageEvent + XDamageNotify)
      damageTimes_.push_back(static_cast<long>(reinterpret_cast<XDamageNotifyEvent&>(event).timestamp));
  }
}

long PaintedFrames::serverTime() {
  auto& c = *connection_;
  // Appending zero bytes leaves the property unchanged but still raises a PropertyNotify stamped
  // with the server's time.
  XChangeProperty(c.display, c.clockWindow, c.clockAtom, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XFlush(c.display);
  // Damage events that arrive before the clock's answer are stored here rather than dropped.
  for (;;) {
    XEvent event;
    XNextEvent(c.display, &event);
    if (event.type == c.damageEvent + XDamageNotify)
      damageTimes_.push_back(static_cast<long>(reinterpret_cast<XDamageNotifyEvent&>(event).timestamp));
    else if (event.type == PropertyNotify && event.xproperty.window == c.clockWindow)
      return static_cast<long>(event.xproperty.time);
  }
}

std::vector<long> PaintedFrames::framesBetween(long from, long to) {
  // The round trip makes the server send every damage event raised so far before they are read.
  XSync(connection_->display, False);
  readPending();
  std::vector<long> frames;
  long last = -1000;
  // `last` follows every time, not just frame starts, so a burst stays one frame however long:
  // times 100, 101, 103, 110 give frames 100 and 110.
  for (long time : damageTimes_) {
    if (time < from || time > to) continue;
    if (frames.empty() || time > last + kFramePauseMs) frames.push_back(time);
    last = time;
  }
  return frames;
}

long PaintedFrames::firstFrameFrom(long from, int waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    XSync(connection_->display, False);
    readPending();
    // Any stored event at or after `from` counts, including one read by an earlier call.
    for (long time : damageTimes_)
      if (time >= from) return time;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return -1;
    pollfd fd{ConnectionNumber(connection_->display), POLLIN, 0};
    // Waits at most 5 ms at a time, so the deadline is checked often even with no traffic.
    poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 5)));
  }
}

FrameGaps gapsAfter(long start, const std::vector<long>& frames) {
  FrameGaps gaps;
  gaps.frames = frames.size();
  if (frames.empty()) return gaps;
  // The wait for the first frame is not among `gaps`, so the longest gap and the percentiles cover
  // only the spaces between frames.
  gaps.toFirstFrame = frames.front() - start;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    gaps.gaps.push_back(frames[i] - frames[i - 1]);
    if (gaps.gaps.back() > gaps.longestGap) {
      gaps.longestGap = gaps.gaps.back();
      gaps.longestGapEnd = frames[i] - start;
    }
  }
  return gaps;
}

std::string describeGaps(const FrameGaps& gaps) {
  if (gaps.frames == 0) return "no frame";
  std::vector<long> sorted = gaps.gaps;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double share) {
    // Picks index share × count, clamped to the last: with 10 gaps the median is sorted[5] and p90
    // is sorted[9].
    return sorted.empty() ? 0L : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * sorted.size()))];
  };
  const long bands[] = {17, 33, 50, 100};
  int counts[5] = {};
  // The index of the first band above the gap picks its counter: a gap of 20 goes to counts[1],
  // one of 120 to counts[4].
  for (long gap : gaps.gaps) counts[std::upper_bound(std::begin(bands), std::end(bands), gap) - std::begin(bands)]++;
  char line[256];
  std::snprintf(line, sizeof line,
                "%3zu frames, first after %4ld ms, longest gap %4ld ms (to %4ld ms), median %3ld, p90 %3ld | "
                "<=17: %3d  18-33: %2d  34-50: %2d  51-100: %2d  >100: %2d",
                gaps.frames, gaps.toFirstFrame, gaps.longestGap, gaps.longestGapEnd, at(0.5), at(0.9), counts[0], counts[1], counts[2],
                counts[3], counts[4]);
  return line;
}

void clickAtScreenPoint(int x, int y) {
  Display* display = openDisplay();
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  // The sync sends the motion and both button events before the connection closes.
  XSync(display, False);
  XCloseDisplay(display);
}

}  // namespace vandrelle::bench
