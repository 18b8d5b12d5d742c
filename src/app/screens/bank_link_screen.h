#pragma once

#include <gtkmm/box.h>

namespace vandrelle {

class ScreenContext;

// The bank-linking page (shell page 10): a back arrow to the More page, the
// title and a card saying that bank linking is not there yet.
//
// Widgets named "bank_link_screen", "available_soon_card".
//
// Threads: main loop only.
class BankLinkScreen : public Gtk::Box {
 public:
  static constexpr char kTitle[] = "Bank Linking";
  static constexpr char kCardText[] = "Available soon";

  explicit BankLinkScreen(const ScreenContext& context);
};

}  // namespace vandrelle
