#pragma once

#include <gtkmm/label.h>

#include <string>

#include "app/widgets/glass_card.h"

namespace vandrelle {

// Puts a centred, wrapping line of secondary text on `card`: what the
// projections tab says in place of a chart it cannot draw yet. Returns the
// label, which the card manages.
//
// Threads: main loop only.
Gtk::Label& addCardMessage(GlassCard& card, const std::string& text);

}  // namespace vandrelle
