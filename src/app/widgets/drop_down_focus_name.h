#pragma once

#include <gtkmm/combobox.h>

#include <string>

namespace vandrelle {

// Gives the button inside `combo` the accessible name `name`. GTK 3 hands a
// drop-down's keyboard focus to that button, whose accessible object has no
// name of its own, so a screen reader said nothing when Tab reached the
// drop-down.
//
// Threads: main loop only.
void nameFocusedPartOf(Gtk::ComboBox& combo, const std::string& name);

}  // namespace vandrelle
