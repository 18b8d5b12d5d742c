#pragma once

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/sizegroup.h>

#include "app/widgets/glass_tile.h"

namespace vandrelle {

// A tile whose trailing part is a control of its own: a switch, a drop-down.
// The control stands above the tile in an overlay instead of inside it, over
// room the tile keeps at its end: a GTK 3 button's input window lies above
// its children, so a control inside the tile would never see the pointer,
// and a button shows no children to screen readers. A click on the control
// goes to the control; anywhere else on the row the tile's action runs. Tab
// reaches the tile, then the control.
//
// The tile carries `name` (tests and the page find the row by it); the
// overlay is "<name>_row".
//
// Threads: main loop only.
class ControlTile : public Gtk::Overlay {
 public:
  // `content.trailing` is the control, managed.
  ControlTile(const std::string& name, TileContent content, double cornerRadius);

  GlassTile& tile() { return *tile_; }

 protected:
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  // Signal handlers
  bool onPlaceControl(Gtk::Widget* control, Gdk::Rectangle& place);

  // Widgets
  Gtk::Box room_;
  GlassTile* tile_ = nullptr;       // managed by the overlay
  Gtk::Widget* control_ = nullptr;  // managed by the overlay
  Glib::RefPtr<Gtk::SizeGroup> sizes_ = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_BOTH);
};

}  // namespace vandrelle
