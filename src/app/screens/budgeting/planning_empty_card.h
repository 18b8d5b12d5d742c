#pragma once

#include <gtkmm/widget.h>

#include <cstdint>
#include <string>

namespace vandrelle {

// The card a budgeting tab shows for an empty list: a glass card with the
// icon, the title and the hint, centred, fading in over 400 ms. Managed.
//
// Named `name`; children "empty_title", "empty_hint".
// Threads: main loop only.
Gtk::Widget& planningEmptyCard(std::uint32_t icon, const std::string& title, const std::string& hint,
                               const char* name);

}  // namespace vandrelle
