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

// Attaches `menu` to `holder`, the widget that holds the button opening it,
// never to the button itself: GTK leaves a menu attached to a plain button
// out of the accessibility tree (it expects the button to list it, which
// only a menu button does), so a screen reader would never meet it. Attached
// to the holder, the open menu's window is one of the application's.
void attachMenuToHolder(Gtk::Menu& menu, Gtk::Widget& holder);

}  // namespace vandrelle
