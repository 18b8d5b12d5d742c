#pragma once

#include <gtkmm/label.h>

namespace vandrelle {

// Gives a label's text a size in logical pixels and a weight, on the text
// itself: a layout can change them as often as it likes without stacking
// style providers. The family and colour stay the style's.
//
// Threads: main loop only.
void setLabelFont(Gtk::Label& label, int pixels, Pango::Weight weight = Pango::WEIGHT_NORMAL);

}  // namespace vandrelle
