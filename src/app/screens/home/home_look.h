#pragma once

#include <gtkmm/label.h>

#include <string>

namespace vandrelle {

// The dashboard's text and tile styles: one rule set on the screen, parsed
// once, so the sections style their parts by class ("home-*") and a rebuild
// parses no CSS.
//
// Threads: main loop only.
void installHomeLook();

// A label of the class `styleClass`, aligned to the start, cut with an
// ellipsis when `ellipsize` and too long; managed.
Gtk::Label& homeLabel(const std::string& text, const char* styleClass, bool ellipsize = false);

}  // namespace vandrelle
