#pragma once

#include <gdk/gdk.h>
#include <gtkmm/widget.h>

#include <functional>

#include "platform/state/scoped_connection.h"

namespace vandrelle {

// Runs an action once, soon after the first frame painted while a widget is
// on screen: work that frame does not show waits for it, so it reaches the
// screen sooner. The action runs from the main loop once that frame is over,
// never inside it, and never after this object is gone.
//
// Threads: main loop only.
class AfterFirstPaint {
 public:
  AfterFirstPaint(Gtk::Widget& widget, std::function<void()> action);
  ~AfterFirstPaint();
  AfterFirstPaint(const AfterFirstPaint&) = delete;
  AfterFirstPaint& operator=(const AfterFirstPaint&) = delete;

  // Whether the action has run.
  bool done() const { return done_; }

 private:
  void watchFrames();
  void stopWatching();
  static void afterPaintThunk(GdkFrameClock* clock, gpointer self);

  Gtk::Widget& widget_;
  std::function<void()> action_;
  bool done_ = false;
  GdkFrameClock* clock_ = nullptr;  // a reference held while watched
  gulong afterPaint_ = 0;
  ScopedConnection mapped_;
  ScopedConnection idle_;
};

}  // namespace vandrelle
