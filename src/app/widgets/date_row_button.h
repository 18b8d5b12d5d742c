#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <string>

#include "app/widgets/material_icon.h"

namespace vandrelle {

// The forms' date row: a text beside a calendar icon, pressed to pick a day
// or a month. The button is named `name`, its text `name` + "_text"; the
// text shown is its accessible name unless the row gives the field's label
// with it.
//
// Threads: main loop only.
class DateRowButton : public Gtk::Button {
 public:
  explicit DateRowButton(const std::string& name);

  // Shows `text`, also as the accessible name.
  void setText(const std::string& text);
  // Shows `text`, named `accessibleName`.
  void setText(const std::string& text, const std::string& accessibleName);

 private:
  Gtk::Box face_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label text_;
  MaterialIcon icon_;
};

}  // namespace vandrelle
