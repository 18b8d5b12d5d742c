#pragma once

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>

namespace vandrelle {

// What shows when start-up failed: a bare page in the toolkit's own look, no
// title, its scrollable body the given text (the error, a line break, the
// stack trace) as plain, selectable text.
//
// Widgets named "start_up_error_page", "start_up_error_text".
//
// Threads: main loop only.
class StartUpErrorPage : public Gtk::ScrolledWindow {
 public:
  explicit StartUpErrorPage(const std::string& text);

 private:
  Gtk::Label text_;
};

}  // namespace vandrelle
