#include "app/widgets/control_tile.h"

#include <utility>

#include "app/widgets/tab_order.h"

namespace vandrelle {

ControlTile::ControlTile(const std::string& name, TileContent content, double cornerRadius) {
  set_name(name + "_row");
  Gtk::Widget& control = *content.trailing;
  control_ = &control;
  content.trailing = &room_;
  tile_ = Gtk::manage(new GlassTile(content, cornerRadius));
  tile_->set_name(name);
  add(*tile_);
  sizes_->add_widget(room_);
  sizes_->add_widget(control);
  add_overlay(*Gtk::manage(&control));
  signal_get_child_position().connect(sigc::mem_fun(*this, &ControlTile::onPlaceControl), false);
  show_all();
}

// The control lies exactly on the room the tile keeps for it.
// Tab goes from the tile to the control, Shift+Tab back.
bool ControlTile::on_focus(Gtk::DirectionType direction) {
  if (const auto moved = moveFocusInOrder(*this, {tile_, control_}, direction)) return *moved;
  return Gtk::Overlay::on_focus(direction);
}

// No widget between them has a window of its own, so both allocations count
// from the same origin; the main child is allocated before the overlay asks.
bool ControlTile::onPlaceControl(Gtk::Widget*, Gdk::Rectangle& place) {
  const Gtk::Allocation room = room_.get_allocation();
  const Gtk::Allocation self = get_allocation();
  place = Gdk::Rectangle(room.get_x() - self.get_x(), room.get_y() - self.get_y(), room.get_width(), room.get_height());
  return true;
}

}  // namespace vandrelle
