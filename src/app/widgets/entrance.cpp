#include "app/widgets/entrance.h"

#include <cmath>

namespace vandrelle {

Entrance::Entrance(Gtk::Widget& child, EntranceMotion motion)
    : motion_(motion), animator_(*this, motion.duration, [this](double progress) { showProgress(progress); }) {
  set_has_window(false);
  set_opacity(0);
  add(*Gtk::manage(&child));
}

void Entrance::setDelay(std::chrono::milliseconds delay) {
  if (!played_) motion_.delay = delay;
}

void Entrance::on_map() {
  Gtk::Bin::on_map();
  if (played_) return;
  played_ = true;
  animator_.start(motion_.delay);
}

// Only the paint moves: the child keeps its place and size throughout, so a
// frame of the entrance lays nothing out again.
void Entrance::showProgress(double progress) {
  set_opacity(progress);
  queue_draw();
}

Gdk::Point Entrance::paintOffset() const {
  const double remaining = 1 - progress();
  return Gdk::Point(static_cast<int>(std::lround(motion_.slideX * get_allocated_width() * remaining)),
                    static_cast<int>(std::lround(motion_.slideY * get_allocated_height() * remaining)));
}

void Entrance::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (!child || !child->get_visible()) return;
  child->size_allocate(allocation);
  // GTK draws a widget only inside its clip: keep it wide enough for where
  // the child starts its slide.
  Gtk::Allocation clip = child->get_clip();
  Gtk::Allocation start = clip;
  start.set_x(clip.get_x() + static_cast<int>(std::lround(motion_.slideX * allocation.get_width())));
  start.set_y(clip.get_y() + static_cast<int>(std::lround(motion_.slideY * allocation.get_height())));
  clip.join(start);
  clip.join(allocation);
  set_clip(clip);
}

bool Entrance::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Gdk::Point offset = paintOffset();
  cr->translate(offset.get_x(), offset.get_y());
  return Gtk::Bin::on_draw(cr);
}

}  // namespace vandrelle
