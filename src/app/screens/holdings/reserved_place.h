#pragma once

#include <gtkmm/bin.h>

namespace vandrelle {

// Holds one child and keeps the child's size while the child is hidden:
// showing or hiding it maps or unmaps the child and redraws its own area,
// and lays nothing out, here or above. A hidden child is not showing, to the
// eye or to assistive technologies.
//
// Threads: main loop only.
class ReservedPlace : public Gtk::Bin {
 public:
  explicit ReservedPlace(Gtk::Widget& child);

  void setChildShown(bool shown);
};

}  // namespace vandrelle
