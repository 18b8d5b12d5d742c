#pragma once

#include <gtkmm/widget.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace vandrelle {

// Drives one animation of a widget on that widget's frame clock: after an
// optional delay, `onProgress` gets a linear progress from 0 to 1 over the
// duration, once per frame, and exactly 1 on the last frame; `onFinished`
// (optional) runs after that. Curves are the caller's (ease the progress).
//
// With the desktop's animations off (`gtk-enable-animations` false) a start
// jumps to the end: `onProgress(1)` and `onFinished` run at once.
//
// Ownership: borrows the widget, which must outlive the animator (make the
// animator a member of the widget it moves). Stops on destruction.
// Threads: main loop only.
class FrameAnimator {
 public:
  using Progress = std::function<void(double progress)>;

  FrameAnimator(Gtk::Widget& widget, std::chrono::milliseconds duration, Progress onProgress,
                std::function<void()> onFinished = {});
  ~FrameAnimator();
  FrameAnimator(const FrameAnimator&) = delete;
  FrameAnimator& operator=(const FrameAnimator&) = delete;

  // (Re)starts from 0: `onProgress(0)` runs at once, then the frames count
  // from the first frame after `delay`.
  void start(std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Stops where it is; `onFinished` does not run.
  void stop();
  // Ends at once as the last frame would: `onProgress(1)`, then `onFinished`.
  void finish();

  bool running() const { return tickId_ != 0; }
  double progress() const { return progress_; }
  std::chrono::milliseconds duration() const { return duration_; }
  void setDuration(std::chrono::milliseconds duration) { duration_ = duration; }

  // Whether the desktop wants animations for `widget` (its GtkSettings).
  static bool animationsEnabled(Gtk::Widget& widget);

 private:
  bool onTick(std::int64_t frameTimeUs);
  static gboolean tickThunk(GtkWidget* widget, GdkFrameClock* clock, gpointer self);

  Gtk::Widget& widget_;
  std::chrono::milliseconds duration_;
  Progress onProgress_;
  std::function<void()> onFinished_;
  std::chrono::milliseconds delay_{0};
  std::int64_t firstFrameUs_ = -1;
  double progress_ = 0;
  guint tickId_ = 0;
};

}  // namespace vandrelle
