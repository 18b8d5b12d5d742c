#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "app/screens/home/home_section.h"

namespace vandrelle {

// "Accounts" over a horizontal list 140 high of one AccountCard per account
// in list order, 14 apart, 24 from both ends, with room above and below
// for the cards' shadows to fade out. A tap selects the account and
// then opens its detail page. Nothing shows while the accounts load or
// failed.
//
// Named "accounts_carousel"; "account_cards" holds the "account_card"s.
// Threads: main loop only.
class AccountsCarousel : public HomeSection {
 public:
  static constexpr int kHeight = 140;

  explicit AccountsCarousel(const ScreenContext& context);

 private:
  // Rebuild from state
  void rebuild() override;

  // Widgets
  Gtk::ScrolledWindow scroller_;
  Gtk::Box cards_{Gtk::ORIENTATION_HORIZONTAL, 14};
};

}  // namespace vandrelle
