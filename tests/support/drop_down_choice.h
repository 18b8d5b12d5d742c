#pragma once

#include <gtkmm/widget.h>

#include <string>

namespace vandrelle::testkit {

// Chooses, as a person would, the entry of that name (the first one when
// names repeat) in the LabeledDropDown whose drop-down below `root` is named
// `field`; fails the test when there is none.
void chooseEntry(Gtk::Widget& root, const std::string& field, const std::string& entry);

// The text the drop-down named `field` shows.
std::string shownEntry(Gtk::Widget& root, const std::string& field);

}  // namespace vandrelle::testkit
