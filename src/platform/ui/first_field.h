#pragma once

#include <gtkmm/entry.h>
#include <gtkmm/widget.h>

namespace vandrelle {

// The first text field under `root` in reading order (top to bottom, then
// left to right) that a person could type into now: shown, sensitive,
// focusable and editable. Null when there is none.
//
// Threads: main loop only.
Gtk::Entry* firstFieldOf(Gtk::Widget& root);

// Gives the keyboard focus to firstFieldOf(root); false when there is none.
bool focusFirstField(Gtk::Widget& root);

}  // namespace vandrelle
