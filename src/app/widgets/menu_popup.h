#pragma once

#include <gtkmm/menu.h>
#include <gtkmm/widget.h>

namespace vandrelle {

// Pops `menu` up below the end edge of `anchor`, the button that opens it.
// GTK places a menu for the event that opened it: the click or key press
// under way, or, when code opens it (tests, a shortcut), a press on the
// anchor made here.
//
// Threads: main loop only.
void popUpMenuBelow(Gtk::Menu& menu, Gtk::Widget& anchor);

}  // namespace vandrelle
