#pragma once

#include <gtkmm/widget.h>

namespace vandrelle::testkit {

// A settings-like page built only from the shared kit, for screenshots and
// benchmarks: captions, settings and menu rows (one with a switch, one in
// the danger colour), primary buttons and the navigation bar. Shared by the
// screenshot tests and the theme benchmark.
Gtk::Widget& buildKitPage();

}  // namespace vandrelle::testkit
