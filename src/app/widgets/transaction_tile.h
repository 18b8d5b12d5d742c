#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

#include "app/models/transaction.h"
#include "app/widgets/frame_animator.h"
#include "app/widgets/icon_badge.h"

namespace vandrelle {

// The one row that shows a transaction: the category's icon on a 44 box of
// its colour at 15 %, the description (one line, cut with an ellipsis), below
// it "Groceries  •  Dec 14, 2026", and at the right the amount: "+" or "-",
// the currency's symbol from the currency table (the US dollar's for a code
// it lacks), the stored amount with two decimals ("+€250.00"), in `success`
// for income and the primary text colour for an expense.
//
// The category is Category::getByName of the stored name (a name that matches
// none is "Uncategorized"). While the pointer is over the row its background
// fades to `primary` at 8 % over 200 ms. A tap runs `onTap` when one is given;
// without one the row reacts to no tap (its owner handles taps around it).
//
// Children named "tile_icon", "tile_description", "tile_subtitle",
// "tile_amount". The row's accessible name is its visible words.
//
// Threads: main loop only.
class TransactionTile : public Gtk::Button {
 public:
  static constexpr double kCornerRadius = 14;
  static constexpr std::chrono::milliseconds kHoverFade{200};
  static constexpr double kHoverOpacity = 0.08;

  explicit TransactionTile(const Transaction& transaction, std::function<void()> onTap = {});

  // "+€250.00" / "-$12.50".
  static std::string amountText(const Transaction& transaction);
  // "Groceries  •  Dec 14, 2026".
  static std::string subtitleText(const Transaction& transaction);

  bool reacts() const { return static_cast<bool>(onTap_); }
  bool hovered() const { return hovered_; }
  // How far the hover tint shows now, 0 to 1.
  double hoverShown() const { return hoverShown_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  void setHovered(bool hovered);

  std::function<void()> onTap_;
  bool hovered_ = false;
  double hoverShown_ = 0;
  double hoverFrom_ = 0;
  FrameAnimator hoverFade_;

  // Widgets
  Gtk::Box row_;
  IconBadge icon_;
  Gtk::Box texts_;
  Gtk::Label description_;
  Gtk::Label subtitle_;
  Gtk::Label amount_;
};

}  // namespace vandrelle
