#pragma once

#include <gtkmm/widget.h>

#include <functional>

namespace vandrelle {

class ScreenContext;

// What the back arrow of a catalogue page does. When `page` sits in the top
// route of the modal host (it was pushed as a page above another screen),
// that route closes, as Escape would close it; otherwise the shell moves to
// the More page (`currentIndexProvider` becomes 4). Decided at each press,
// since the page does not know at building time where it will be shown.
//
// Threads: main loop only. Borrows the context and the page, which outlive
// the arrow.
std::function<void()> catalogueBackAction(const ScreenContext& context, Gtk::Widget& page);

}  // namespace vandrelle
