#pragma once

#include <gtkmm/scrolledwindow.h>

#include <cstdint>
#include <string>

namespace vandrelle {

class ScreenContext;

// The More page (shell page 4): under the title "More", four captioned
// sections of menu tiles leading to recurring transactions, the catalogues,
// data management, settings and the bank-linking notice. Aligned to the top
// centre, at most kMaxWidth wide, scrolling vertically.
//
// Tiles named "more_tile_<title in lower case, words joined by _>".
//
// Threads: main loop only.
class MoreScreen : public Gtk::ScrolledWindow {
 public:
  static constexpr int kMaxWidth = 800;
  static constexpr char kBankLinkingNotice[] = "Bank linking is available soon.";

  explicit MoreScreen(const ScreenContext& context);

  // "Bank Linking" gives "more_tile_bank_linking".
  static std::string tileName(const std::string& title);
};

}  // namespace vandrelle
