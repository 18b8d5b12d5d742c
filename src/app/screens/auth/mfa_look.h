#pragma once

#include <gtkmm/label.h>

namespace vandrelle {

// The rules the second-factor pages share (titles, explanations, errors in
// `danger`, the success box, the factor cards' status colours), put on the
// screen once, when the first of these pages is built. Every rule reads the
// palette's @vd_ colours, so the pages follow a theme change.
//
// Threads: main loop only.
void installMfaLook();

enum class MfaTextAlign { start, centre };

// Names `label`, gives it `styleClass` and lets it wrap, its lines centred or
// from the start; gives it back.
Gtk::Label& styleMfaLabel(Gtk::Label& label, const char* name, const char* styleClass, MfaTextAlign align);

}  // namespace vandrelle
