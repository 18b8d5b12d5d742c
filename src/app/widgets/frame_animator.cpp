#include "app/widgets/frame_animator.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace vandrelle {

FrameAnimator::FrameAnimator(Gtk::Widget& widget, std::chrono::milliseconds duration, Progress onProgress,
                             std::function<void()> onFinished)
    : widget_(widget), duration_(duration), onProgress_(std::move(onProgress)), onFinished_(std::move(onFinished)) {}

FrameAnimator::~FrameAnimator() { stop(); }

bool FrameAnimator::animationsEnabled(Gtk::Widget& widget) {
  gboolean enabled = TRUE;
  g_object_get(gtk_widget_get_settings(widget.gobj()), "gtk-enable-animations", &enabled, nullptr);
  return enabled;
}

void FrameAnimator::start(std::chrono::milliseconds delay) {
  stop();
  if (!animationsEnabled(widget_)) {
    finish();
    return;
  }
  delay_ = delay;
  firstFrameUs_ = -1;
  progress_ = 0;
  onProgress_(0);
  tickId_ = gtk_widget_add_tick_callback(widget_.gobj(), &FrameAnimator::tickThunk, this, nullptr);
}

void FrameAnimator::stop() {
  if (!tickId_) return;
  // During the widget's own destruction gtkmm may already have let go of it.
  if (GtkWidget* widget = widget_.gobj()) gtk_widget_remove_tick_callback(widget, tickId_);
  tickId_ = 0;
}

void FrameAnimator::finish() {
  stop();
  progress_ = 1;
  onProgress_(1);
  if (onFinished_) onFinished_();
}

gboolean FrameAnimator::tickThunk(GtkWidget*, GdkFrameClock* clock, gpointer self) {
  return static_cast<FrameAnimator*>(self)->onTick(gdk_frame_clock_get_frame_time(clock)) ? G_SOURCE_CONTINUE
                                                                                           : G_SOURCE_REMOVE;
}

// The clock's frame time, not the wall clock: every animation of one frame
// sees the same instant, and a frame that comes late jumps ahead.
bool FrameAnimator::onTick(std::int64_t frameTimeUs) {
  if (firstFrameUs_ < 0) firstFrameUs_ = frameTimeUs;
  const std::int64_t elapsedUs = frameTimeUs - firstFrameUs_ - std::int64_t(delay_.count()) * 1000;
  if (elapsedUs < 0) return true;
  const double durationUs = double(duration_.count()) * 1000;
  const double progress = durationUs <= 0 ? 1.0 : std::min(1.0, double(elapsedUs) / durationUs);
  if (progress < 1) {
    progress_ = progress;
    onProgress_(progress);
    return true;
  }
  tickId_ = 0;  // GTK removes the callback when this returns false
  progress_ = 1;
  onProgress_(1);
  if (onFinished_) onFinished_();
  return false;
}

}  // namespace vandrelle
