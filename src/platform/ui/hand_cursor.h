#pragma once

#include <gtkmm/button.h>

namespace vandrelle {

// Shows the pointing hand while the pointer is over `button`, as over a
// link: a row that opens something when clicked.
//
// Threads: main loop only.
void showHandCursor(Gtk::Button& button);

}  // namespace vandrelle
