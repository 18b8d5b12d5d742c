#pragma once

#include <gtkmm/box.h>

#include "app/screen_context.h"

namespace vandrelle {

// The welcome page of a user without accounts, centred: a piggy-bank icon
// (80 px, primary), "Welcome to Vandrelle!", "Start by adding an account to
// track your wealth." and the button "Add Account", which moves the shell to
// the net-worth page (whose "+" adds an account).
//
// Named "empty_state_tutorial"; the button "add_account_button".
// Threads: main loop only.
class EmptyStateTutorial : public Gtk::Box {
 public:
  explicit EmptyStateTutorial(const ScreenContext& context);
};

}  // namespace vandrelle
