#include "app/widgets/charts/donut_canvas.h"

namespace vandrelle {

DonutCanvas::DonutCanvas() {
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::LEAVE_NOTIFY_MASK);
}

void DonutCanvas::setSections(std::vector<DonutSection> sections) {
  painter_.setSections(std::move(sections));
  painter_.setProgress(1);
  queue_draw();
}

void DonutCanvas::setHoleRadius(double radius) {
  if (radius == painter_.holeRadius()) return;
  painter_.setHoleRadius(radius);
  queue_draw();
}

bool DonutCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  painter_.paint(cr, get_allocated_width(), get_allocated_height());
  return true;
}

bool DonutCanvas::on_motion_notify_event(GdkEventMotion* event) {
  touchAt(event->x, event->y);
  return true;
}

bool DonutCanvas::on_button_press_event(GdkEventButton* event) {
  touchAt(event->x, event->y);
  return true;
}

bool DonutCanvas::on_button_release_event(GdkEventButton*) {
  touch(-1);
  return true;
}

bool DonutCanvas::on_leave_notify_event(GdkEventCrossing*) {
  touch(-1);
  return true;
}

void DonutCanvas::touchAt(double x, double y) {
  touch(painter_.sectionAt(x, y, get_allocated_width(), get_allocated_height()));
}

void DonutCanvas::touch(int index) {
  if (index == touched_) return;
  touched_ = index;
  touchedChanged_.emit(index);
}

}  // namespace vandrelle
