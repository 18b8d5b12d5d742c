#pragma once

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

#include "app/models/account.h"
#include "app/widgets/drop_shadow.h"

namespace vandrelle {

// The account's card at the top of its page: the gradient of its type as
// stored (AppTheme::accountGradient of the theme on screen, following theme
// changes), corner radius 24 and a shadow of the gradient's first colour;
// the institution, the balance ("€1234.50", 36 px, weight 800) and "Checking
// Account" (account_card_texts.h) in AppTheme::textOnGradient: white, or
// dark on a light gradient. `setAccount` shows a changed
// account in place.
//
// Children named "account_card", "card_institution", "card_balance",
// "card_type".
//
// Threads: main loop only.
class AccountBalanceCard : public Gtk::Box {
 public:
  explicit AccountBalanceCard(const Account& account);
  ~AccountBalanceCard() override;

  void setAccount(const Account& account);

 private:
  void applyGradient();
  // The gradient's first colour at 35 %, 12 down, blur 30, from a kept mask.
  DropShadow shadow() const;

  std::string type_;
  Glib::RefPtr<Gtk::CssProvider> gradient_;
  Glib::RefPtr<Gtk::CssProvider> faint_;  // the institution's and the type's colour
  sigc::connection themeChanged_;

  // Widgets
  Gtk::Label institution_;
  Gtk::Label balance_;
  Gtk::Label typeLabel_;
};

}  // namespace vandrelle
