#pragma once

#include <gtkmm/box.h>

#include <string>
#include <utility>
#include <vector>

namespace vandrelle {

// A column of named parts of which one is shown at a time, as a Gtk::Stack
// without transitions. Unlike a stack it draws its parts in its parent's
// window, so that a card's shadow reaches past its edges instead of ending
// in a straight line. Parts keep their own visibility against a page's
// show_all.
//
// Threads: main loop only.
class OneShownBox : public Gtk::Box {
 public:
  OneShownBox() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {}

  // Adds `part` (its children shown), hidden until shown by name.
  void addPart(Gtk::Widget& part, const std::string& name);
  void showPart(const std::string& name);
  // The name of the part shown; empty before one is.
  const std::string& shownPart() const { return shown_; }

 private:
  std::vector<std::pair<std::string, Gtk::Widget*>> parts_;  // not owned: children of this box
  std::string shown_;
};

}  // namespace vandrelle
