#pragma once

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <string>

#include "app/models/account.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {

// The 48 × 48 square (corner radius 14) filled with an account type's full
// gradient, holding the type's icon at 24 px (AppTheme::textOnGradient). Follows theme
// changes.
//
// Threads: main loop only.
class AccountTypeBadge : public Gtk::Box {
 public:
  static constexpr int kSize = 48;

  explicit AccountTypeBadge(const std::string& type);

  std::uint32_t codePoint() const { return codePoint_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void applyInk();

  std::string type_;
  std::uint32_t codePoint_;
  MaterialIcon icon_;
  Glib::RefPtr<Gtk::CssProvider> ink_;  // the icon's colour on this type's gradient
};

// One account on the net-worth page, corner radius 20, on a diagonal
// gradient from the type gradient's first colour at 15 % to its last at 5 %
// with a 1-pixel border in the first at 30 %: the type badge, the name over
// the subtitle (institution • Type • CODE), the balance (the success colour
// at 0 or more, else danger) and a delete button. A tap anywhere but on the
// delete button runs `onTap`; the button runs `onDelete`.
//
// Named "account_tile"; children "account_tile_body" (the tappable part,
// whose accessible name is the name, subtitle and balance), "account_name",
// "account_subtitle", "account_balance", "account_delete" (tooltip "Delete
// Account", accessible name "Delete Account <name>"). Tab reaches the body,
// then the delete button.
//
// Threads: main loop only.
class AccountTile : public Gtk::Overlay {
 public:
  static constexpr double kCornerRadius = 20;

  AccountTile(const Account& account, std::function<void()> onTap, std::function<void()> onDelete);

  const std::string& accountId() const { return accountId_; }
  const std::string& type() const { return type_; }
  Gtk::Label& balance() { return *balance_; }
  AccountTypeBadge& badge() { return *badge_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  std::string accountId_;
  std::string type_;
  std::function<void()> onDelete_;

  // Widgets
  Gtk::Widget* body_;        // managed by the tile
  AccountTypeBadge* badge_;  // managed by the tappable body
  Gtk::Label* balance_;      // managed by the tappable body
  Gtk::Button delete_;
  MaterialIcon deleteIcon_;
};

}  // namespace vandrelle
