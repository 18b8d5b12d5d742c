#pragma once

#include <gtkmm/entry.h>

#include <string_view>

namespace vandrelle {

// Whether typed or pasted `text` may go into a number field: digits and
// ".", and "-" or "+" only where a sign is allowed.
bool isDecimalInput(std::string_view text, bool signAllowed);

// Makes `entry` refuse any insertion that isDecimalInput refuses.
//
// Threads: main loop only.
void acceptOnlyDecimals(Gtk::Entry& entry, bool signAllowed);

}  // namespace vandrelle
