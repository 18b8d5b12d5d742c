#pragma once

#include <gtkmm/widget.h>

namespace vandrelle {

// The first field under `root` in reading order (top to bottom, then left to
// right) that a person could fill in now: a text field that is shown,
// sensitive, focusable and editable, or a drop-down that is shown and
// sensitive. Null when there is none.
//
// Threads: main loop only.
Gtk::Widget* firstFieldOf(Gtk::Widget& root);

// Gives the keyboard focus to firstFieldOf(root) (a drop-down takes it on
// its own button); false when there is none.
bool focusFirstField(Gtk::Widget& root);

}  // namespace vandrelle
