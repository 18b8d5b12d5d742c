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

void Entrance::showProgress(double progress) {
  set_opacity(progress);
  queue_allocate();
}

// The child keeps its full size; only where it sits moves.
void Entrance::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (!child || !child->get_visible()) return;
  const double remaining = 1 - progress();
  Gtk::Allocation place = allocation;
  place.set_x(allocation.get_x() + static_cast<int>(std::lround(motion_.slideX * allocation.get_width() * remaining)));
  place.set_y(allocation.get_y() +
              static_cast<int>(std::lround(motion_.slideY * allocation.get_height() * remaining)));
  child->size_allocate(place);
  // GTK draws a widget only inside its clip: keep the moving child in it.
  Gtk::Allocation clip = child->get_clip();
  clip.join(allocation);
  set_clip(clip);
}

}  // namespace vandrelle
