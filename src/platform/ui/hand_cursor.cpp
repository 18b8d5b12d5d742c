#include "platform/ui/hand_cursor.h"

#include <gdkmm/cursor.h>

namespace vandrelle {
namespace {

void setOnEventWindow(Gtk::Button& button) {
  if (auto window = button.get_event_window())
    window->set_cursor(Gdk::Cursor::create(window->get_display(), "pointer"));
}

}  // namespace

// A button's input window comes with its realisation, and goes with it.
void showHandCursor(Gtk::Button& button) {
  if (button.get_realized()) setOnEventWindow(button);
  button.signal_realize().connect([&button] { setOnEventWindow(button); }, true);
}

}  // namespace vandrelle
