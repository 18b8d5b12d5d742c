#include "app/widgets/charts/donut_canvas.h"

#include "app/config/theme_host.h"

namespace vandrelle {

DonutCanvas::DonutCanvas()
    : change_(*this, std::chrono::milliseconds(DonutPainter::kChangeMilliseconds), [this](double progress) {
        painter_.setProgress(progress);
        queue_draw();
      }) {
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
             Gdk::LEAVE_NOTIFY_MASK);
  auto followTheme = [this] {
    painter_.setOutsideTitleColor(ThemeHost::instance().colors().textPrimary);
    queue_draw();
  };
  followTheme();
  themeChanged_ = ThemeHost::instance().signalChanged().connect(followTheme);
}

DonutCanvas::~DonutCanvas() { themeChanged_.disconnect(); }

void DonutCanvas::setSections(std::vector<DonutSection> sections) {
  painter_.setSections(std::move(sections));
  if (get_mapped()) {
    change_.start();
  } else {
    change_.finish();  // nothing was shown to change from
  }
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

bool DonutCanvas::on_enter_notify_event(GdkEventCrossing* event) {
  touchAt(event->x, event->y);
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
