#pragma once

#include <gtkmm/combobox.h>

namespace vandrelle {

// Makes `combo`'s list open below its field and as wide as it, as the
// kit's drop-downs do. GTK's own menu puts the shown entry over the field
// instead, which leaves an empty band above a list shown from its middle.
// A list longer than the room below the field stays inside the field's
// window: shortened there, or above the field where there is more room,
// and scrolling.
//
// Threads: main loop only.
void openListBelowField(Gtk::ComboBox& combo);

}  // namespace vandrelle
