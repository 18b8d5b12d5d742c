#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The frames a window shows, as the X server sees them painted: every
// drawing into the window raises a damage event stamped with the server's
// time in milliseconds, whoever drew it (this process or another), so the
// times are those of the pixels reaching the screen, not of the program's
// own idea of its frames.
//
// Threads: the thread that made it; it has an X connection of its own.
namespace vandrelle::bench {

class PaintedFrames {
 public:
  // Watches the X window `window` on the display named in DISPLAY.
  explicit PaintedFrames(unsigned long window);
  PaintedFrames(const PaintedFrames&) = delete;
  PaintedFrames& operator=(const PaintedFrames&) = delete;
  ~PaintedFrames();

  // The server's time now, in milliseconds (one round trip).
  long serverTime();
  // The times of the frames painted from `from` to `to` (server times): the
  // damage of one frame comes in bursts of rectangles, a new frame starts
  // after a pause of more than 2 ms.
  std::vector<long> framesBetween(long from, long to);
  // The time of the first frame painted at or after `from`, waiting for it
  // at most `waitMs`; -1 when none came.
  long firstFrameFrom(long from, int waitMs);

 private:
  struct Connection;
  void readPending();

  std::unique_ptr<Connection> connection_;
  std::vector<long> damageTimes_;  // every damage event read so far, in order
};

// The gaps between a start and the frames after it, and what they add up
// to: the first gap is from the start (the press, say) to the first frame.
struct FrameGaps {
  long toFirstFrame = -1;   // -1 when no frame came
  long longestGap = 0;      // between two frames, the first frame excluded
  long longestGapEnd = 0;   // when the frame that ended it came, after the start
  std::size_t frames = 0;
  std::vector<long> gaps;   // between consecutive frames
};

FrameGaps gapsAfter(long start, const std::vector<long>& frames);

// One line per figure: the frames, the wait for the first one, the longest
// gap, the median and 90th percentile of the gaps and how many fall in each
// band (up to 17 ms, 18 to 33, 34 to 50, 51 to 100, over 100).
std::string describeGaps(const FrameGaps& gaps);

// A primary-button click through the X server's XTest extension at (x, y) of
// the screen, sent on the X connection of the display named in DISPLAY.
void clickAtScreenPoint(int x, int y);

}  // namespace vandrelle::bench
