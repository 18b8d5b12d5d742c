#pragma once

#include <atk/atk.h>
#include <gtkmm/drawingarea.h>
#include <sigc++/signal.h>

#include <string>
#include <vector>

#include "app/widgets/charts/donut_painter.h"
#include "app/widgets/frame_animator.h"

namespace vandrelle {

// A donut drawn by a DonutPainter (titles outside the ring in the theme's
// main text colour, following theme changes) that reports which section the
// pointer touches: a motion, a press or the pointer coming to rest (entering
// or appearing under it) over a section makes it the touched index; a
// release, the pointer leaving, or no section under it makes it -1. The
// touched index is announced only when it changes, so a host redraws only
// then. (GTK 3 has no accessible-navigation switch to turn touch off.)
//
// Threads: main loop only.
class DonutCanvas : public Gtk::DrawingArea {
 public:
  DonutCanvas();
  ~DonutCanvas() override;

  // Moves to new sections over DonutPainter::kChangeMilliseconds on the frame
  // clock (at once with the desktop's animations off).
  void setSections(std::vector<DonutSection> sections);
  void setHoleRadius(double radius);
  const DonutPainter& painter() const { return painter_; }
  bool changing() const { return change_.running(); }

  // What assistive technology reads for each section (its accessible
  // children, in section order).
  void setSectionNames(const std::vector<std::string>& names);
  const std::vector<AtkObject*>& sectionAccessibles() const { return sectionAccessibles_; }

  int touchedIndex() const { return touched_; }
  sigc::signal<void(int)>& signalTouchedChanged() { return touchedChanged_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  void touchAt(double x, double y);
  void touch(int index);
  void dropSectionAccessibles();

  DonutPainter painter_;
  FrameAnimator change_;
  int touched_ = -1;
  sigc::connection themeChanged_;
  std::vector<AtkObject*> sectionAccessibles_;  // one reference each
  sigc::signal<void(int)> touchedChanged_;
};

}  // namespace vandrelle
