#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

namespace vandrelle {

// The top row of a page: a back arrow when `onBack` is given (an icon-only
// button whose accessible name is "Back"), then the title in the style class
// `titleClass`.
//
// Widgets named "back_button", "page_title".
//
// Threads: main loop only.
class PageHeader : public Gtk::Box {
 public:
  PageHeader(const std::string& title, const char* titleClass, std::function<void()> onBack = {});

 private:
  std::function<void()> onBack_;

  // Widgets
  Gtk::Label title_;
};

}  // namespace vandrelle
