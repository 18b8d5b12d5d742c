#pragma once

#include <gtkmm/window.h>

#include <string>

#include "tests/app/screens/controls/real_press.h"

namespace vandrelle {
class NetWorthFilterMenu;
}

namespace vandrelle::testkit {

// After a press that should open a net-worth chart's filter: waits for its
// pop-up, checks that its entries are in the accessibility tree, picks the
// second entry the way the filter was pressed and waits until it is the
// chosen one and the pop-up has closed. A pointer press also keeps the
// pop-up in both themes as menus/<shot>_<theme>.png.
bool filterPicksItsSecondChoice(Gtk::Window& window, NetWorthFilterMenu& filter, PressBy by,
                                const std::string& shot);

}  // namespace vandrelle::testkit
