#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

#include <string>

namespace vandrelle {

// A flag of the catalogue sheet and dialog: the title, the subtitle below it
// when given, and a switch at the end. The switch's accessible name is the
// title, its description the subtitle.
//
// Children named "<name>_title", "<name>_subtitle", "<name>_switch".
//
// Threads: main loop only.
class CatalogueSwitchRow : public Gtk::Box {
 public:
  CatalogueSwitchRow(const std::string& name, const std::string& title, const std::string& subtitle, bool on);

  bool isOn() const { return switch_.get_active(); }
  Gtk::Switch& toggle() { return switch_; }

 private:
  // Widgets
  Gtk::Box text_;
  Gtk::Label title_;
  Gtk::Label subtitle_;
  Gtk::Switch switch_;
};

}  // namespace vandrelle
