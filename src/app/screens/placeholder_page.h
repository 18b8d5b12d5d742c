#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

namespace vandrelle {

// Stands in for a page whose screen is not built yet: the page's title, with
// a back arrow when `onBack` is given.
//
// Widget named "placeholder_page".
//
// Threads: main loop only.
class PlaceholderPage : public Gtk::Box {
 public:
  explicit PlaceholderPage(const std::string& title, std::function<void()> onBack = {});
};

}  // namespace vandrelle
