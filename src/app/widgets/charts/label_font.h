#pragma once

#include <gtkmm/label.h>

namespace vandrelle {

// Gives a label's text a size in logical pixels, a weight and optionally a
// letter spacing in pixels (negative draws the letters closer), on the text
// itself: a layout can change them as often as it likes without stacking
// style providers. The family and colour stay the style's.
//
// Threads: main loop only.
void setLabelFont(Gtk::Label& label, int pixels, Pango::Weight weight = Pango::WEIGHT_NORMAL,
                  int letterSpacing = 0);

}  // namespace vandrelle
