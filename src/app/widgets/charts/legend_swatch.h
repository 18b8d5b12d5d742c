#pragma once

#include <gtkmm/widget.h>

#include "app/config/color.h"

namespace vandrelle {

// The small square in a chart legend's row: 8 × 8 with corners of radius 2,
// filled with the colour of the row's section. Managed: its container owns it.
//
// Threads: main loop only.
Gtk::Widget& legendSwatch(Color color);

}  // namespace vandrelle
