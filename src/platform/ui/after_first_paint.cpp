/*
 * Waits until the widget is mapped, then listens to its frame clock's after-paint signal. The
 * first paint releases the clock and queues the action on an idle callback held in `idle_`. The
 * destructor also releases the clock when no paint came.
 */
#include "platform/ui/after_first_paint.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>

namespace vandrelle {

AfterFirstPaint::AfterFirstPaint(Gtk::Widget& widget, std::function<void()> action)
    : widget_(widget), action_(std::move(action)) {
  if (widget_.get_mapped()) {
    watchFrames();
  } else {
    mapped_ = widget_.signal_map().connect([this] { watchFrames(); });
  }
}

AfterFirstPaint::~AfterFirstPaint() { stopWatching(); }

// Mapping queues the widget's drawing: the next frame painted shows it.
void AfterFirstPaint::watchFrames() {
  // The map connection is no longer needed, and the `clock_` check keeps a repeated call from
  // connecting a second handler.
  mapped_ = {};
  if (clock_) return;
  clock_ = gtk_widget_get_frame_clock(widget_.gobj());
  if (!clock_) return;
  g_object_ref(clock_);
  afterPaint_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&AfterFirstPaint::afterPaintThunk), this);
}

void AfterFirstPaint::stopWatching() {
  if (!clock_) return;
  g_signal_handler_disconnect(clock_, afterPaint_);
  g_object_unref(clock_);
  clock_ = nullptr;
  afterPaint_ = 0;
}

void AfterFirstPaint::afterPaintThunk(GdkFrameClock*, gpointer self) {
  auto& waiting = *static_cast<AfterFirstPaint*>(self);
  // Stopping before queueing keeps later paints from scheduling the action again.
  waiting.stopWatching();
  waiting.idle_ = Glib::signal_idle().connect([&waiting] {
    waiting.done_ = true;
    waiting.action_();
    // Returning false removes the idle source after its single run.
    return false;
  });
}

}  // namespace vandrelle
