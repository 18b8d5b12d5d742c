#pragma once

#include <gtkmm/button.h>
#include <pangomm/layout.h>

#include <functional>

#include "app/config/app_theme.h"
#include "app/models/account.h"
#include "app/widgets/drop_shadow.h"

namespace vandrelle {

// One account in the dashboard's carousel, 200 wide with corners of 20: the
// type's gradient (AppTheme::accountGradient) with a soft shadow in its
// first colour at 35 %; at the top the type icon (accountTypeIcon, at 90 %)
// and the institution (at 70 %, cut); at the bottom the name (14 px,
// semibold, cut) and the balance ("$-12.50", 22 px, weight 800), all in
// AppTheme::textOnGradient: white, or dark on a light gradient. Its entrance waits 80 ms × `index`. A tap runs `onTap`.
//
// Drawn on one widget (a carousel of many cards stays cheap); its accessible
// name is its visible words.
//
// Threads: main loop only.
class AccountCard : public Gtk::Button {
 public:
  static constexpr int kWidth = 200;
  static constexpr double kCornerRadius = 20;
  // Room below the card's face, inside its allocation; its shadow (8 down,
  // blur 20, from a kept mask) reaches further, past the allocation.
  static constexpr int kShadowRoom = 12;
  static constexpr int kShadowOffset = 8;
  // How far the shadow reaches past the face on every side.
  static int shadowReach() { return shadowOf(LinearGradient{}).reach(); }

  AccountCard(const Account& account, std::function<void()> onTap);

  std::string institution() const { return institution_->get_text(); }
  std::string name() const { return name_->get_text(); }
  std::string balance() const { return balance_->get_text(); }
  std::uint32_t iconCodePoint() const { return iconCodePoint_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Glib::RefPtr<Pango::Layout> textLayout(const std::string& text, int pixels, Pango::Weight weight);
  static DropShadow shadowOf(const LinearGradient& gradient);

  std::function<void()> onTap_;
  std::string type_;
  std::uint32_t iconCodePoint_;
  Glib::RefPtr<Pango::Layout> icon_;
  Glib::RefPtr<Pango::Layout> institution_;
  Glib::RefPtr<Pango::Layout> name_;
  Glib::RefPtr<Pango::Layout> balance_;
};

}  // namespace vandrelle
