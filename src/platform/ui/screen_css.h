#pragma once

#include <cstddef>

namespace vandrelle {

// A set of CSS rules for the whole screen, above the application's style
// sheet: for widgets outside a page's styled tree (menus are windows of their
// own) and for kits of many small widgets that share one parsed rule set.
// Declare each set once at namespace scope (`const ScreenRules kLook(...)`):
// every set of the program is then known before its first window, and one
// parse at start puts them all on the screen. Loading rules on the screen
// restyles every widget of every window, so a page that added its own on its
// first visit would restyle the whole window in the middle of a page switch.
// All sets share one screen-wide provider; a set declared later wins over an
// earlier one where both set the same property with the same specificity.
//
// Threads: declared during static initialisation or on the main loop;
// installed on the main loop only, with GTK started.
class ScreenRules {
 public:
  explicit ScreenRules(const char* rules);

  // Makes sure the set is on the screen: installs it, with every other set not
  // yet installed, when `installScreenRules` has not run since it was declared.
  // Throws Glib::Error when a pending set does not parse; the others stay in force.
  void install() const;

 private:
  std::size_t index_;
};

// Installs every declared set not yet on the screen, in one parse.
void installScreenRules();

}  // namespace vandrelle
