#include "platform/ui/dropped_widgets.h"

#include <glibmm/main.h>

namespace vandrelle {

DroppedWidgets::~DroppedWidgets() {
  idle_.disconnect();
  destroyAll();
}

void DroppedWidgets::drop(Gtk::Container& parent, Gtk::Widget& child) {
  // A widget its caller owns (a test's page, a member) is only let go of.
  const bool managed = child.is_managed_();
  parent.remove(child);
  if (!managed) return;
  widgets_.emplace_back(&child);
  if (!idle_.connected()) {
    // Ahead of every other source, so a dropped page sees no provider
    // change after the event that dropped it; widgets that others drop while
    // going wait for one more round.
    idle_ = Glib::signal_idle().connect(
        [this] {
          destroyAll();
          return !widgets_.empty();
        },
        Glib::PRIORITY_HIGH);
  }
}

void DroppedWidgets::dropAll(Gtk::Container& parent) {
  for (Gtk::Widget* child : parent.get_children()) drop(parent, *child);
}

void DroppedWidgets::dropChild(Gtk::Bin& bin) {
  if (auto* child = bin.get_child()) drop(bin, *child);
}

void DroppedWidgets::destroyAll() {
  std::vector<std::unique_ptr<Gtk::Widget>> going;
  going.swap(widgets_);
}

}  // namespace vandrelle
