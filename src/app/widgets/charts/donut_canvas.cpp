/*
 * Ties a DonutPainter to a GTK drawing area. setSections gives the painter new sections, and a
 * FrameAnimator drives its progress and redraws on each frame. Pointer events map to a section
 * index through the painter and emit the touched signal only on change. setSectionNames builds one
 * AtkObject per section under the widget's accessible, which the donutAccessibleType accessible
 * lists as its children.
 */
#include "app/widgets/charts/donut_canvas.h"

#include <gtk/gtk.h>

#include "app/widgets/theme_host.h"
#include "app/widgets/charts/donut_accessible.h"

namespace vandrelle {

DonutCanvas::DonutCanvas()
    : Glib::ObjectBase("VandrelleDonutCanvas"),
      change_(*this, std::chrono::milliseconds(DonutPainter::kChangeMilliseconds), [this](double progress) {
        painter_.setProgress(progress);
        queue_draw();
      }) {
  // Without these masks GTK delivers no motion, button or crossing events, so the touched index
  // would never change.
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
             Gdk::LEAVE_NOTIFY_MASK);
  auto followTheme = [this] {
    painter_.setOutsideTitleColor(ThemeHost::instance().colors().textPrimary);
    queue_draw();
  };
  // Called once so the first draw already uses the current theme colour.
  followTheme();
  // The class is this canvas's own GType: its accessible lists the sections.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), donutAccessibleType());
  themeChanged_ = ThemeHost::instance().signalChanged().connect(followTheme);
}

DonutCanvas::~DonutCanvas() {
  // Disconnected first so the theme lambda, which captures this, never runs on a destroyed canvas.
  themeChanged_.disconnect();
  dropSectionAccessibles();
}

void DonutCanvas::setSectionNames(const std::vector<std::string>& names) {
  AtkObject* parent = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  // Old children are released before new ones are built, so repeated calls never pile up
  // references.
  dropSectionAccessibles();
  for (const auto& name : names) {
    auto* section = ATK_OBJECT(g_object_new(ATK_TYPE_OBJECT, nullptr));
    atk_object_set_name(section, name.c_str());
    atk_object_set_role(section, ATK_ROLE_LIST_ITEM);
    atk_object_set_parent(section, parent);
    sectionAccessibles_.push_back(section);
  }
  // Tells assistive technology that the children changed, so it reads them again.
  g_signal_emit_by_name(parent, "visible-data-changed");
}

void DonutCanvas::dropSectionAccessibles() {
  for (AtkObject* section : sectionAccessibles_) g_object_unref(section);
  sectionAccessibles_.clear();
}

void DonutCanvas::setSections(std::vector<DonutSection> sections) {
  painter_.setSections(std::move(sections));
  if (get_mapped()) {
    change_.start();
  } else {
    change_.finish();  // nothing was shown to change from
  }
}

void DonutCanvas::setHoleRadius(double radius) {
  // An unchanged radius costs no redraw.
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
  // A release clears the touch even while the pointer is still over a section.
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
  // The hit test uses the target sections, not the animated ones, so during a change the index
  // already refers to the new list.
  touch(painter_.sectionAt(x, y, get_allocated_width(), get_allocated_height()));
}

void DonutCanvas::touch(int index) {
  // Motion within one section emits nothing after the first event.
  if (index == touched_) return;
  touched_ = index;
  touchedChanged_.emit(index);
}

}  // namespace vandrelle
