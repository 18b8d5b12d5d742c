#pragma once

#include <gtkmm/scrolledwindow.h>

namespace vandrelle {

// Puts a chart's legend in `scroll`, which scrolls it up and down. The rows
// are read, not pressed: Tab passes the legend by instead of stopping on a
// stop that shows no focus (a screen reader reads every row).
void holdLegend(Gtk::ScrolledWindow& scroll, Gtk::Widget& legend);

}  // namespace vandrelle
