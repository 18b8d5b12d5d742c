#pragma once

#include <gtkmm/button.h>
#include <pangomm/layout.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/config/color.h"
#include "app/models/category.h"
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
// The row draws its icon and texts itself, on one widget: lists show many
// rows, and a row of child widgets costs several times as much to show. Its
// accessible name is its visible words; the accessible object is made only
// when it is first asked for, as most rows are never read out.
//
// Threads: main loop only.
class TransactionTile : public Gtk::Button {
 public:
  static constexpr int kInset = 12;
  static constexpr int kIconGap = 14;
  static constexpr int kAmountGap = 8;
  static constexpr int kLineGap = 4;
  static constexpr double kCornerRadius = 14;
  static constexpr BadgeShape kIconBox{.size = 44, .cornerRadius = 12, .fillOpacity = 0.15, .glyphSize = 22};
  static constexpr std::chrono::milliseconds kHoverFade{200};
  static constexpr double kHoverOpacity = 0.08;

  explicit TransactionTile(const Transaction& transaction, std::function<void()> onTap = {});

  // Shows another transaction in this row, with what a tap then runs (a long
  // list shows its rows again in the widgets of rows scrolled away).
  void setTransaction(const Transaction& transaction, std::function<void()> onTap = {});

  // "+€250.00" / "-$12.50".
  static std::string amountText(const Transaction& transaction);
  // "Groceries  •  Dec 14, 2026".
  static std::string subtitleText(const Transaction& transaction);

  // What the row shows.
  std::string description() const { return description_->get_text(); }
  std::string subtitle() const { return subtitle_->get_text(); }
  std::string amount() const { return amount_->get_text(); }
  Color amountColour() const;
  std::uint32_t iconCodePoint() const { return icon_.codePoint(); }
  Color iconColour() const { return iconColour_; }
  // Whether the description was cut at the width of the last layout.
  bool descriptionCut() const { return description_->is_ellipsized(); }

  bool reacts() const { return static_cast<bool>(onTap_); }
  bool hovered() const { return hovered_; }
  // How far the hover tint shows now, 0 to 1.
  double hoverShown() const { return hoverShown_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  Glib::RefPtr<Atk::Object> get_accessible_vfunc() override;

 private:
  static std::string subtitleText(const Transaction& transaction, const Category& category);

  void setHovered(bool hovered);
  // Takes the texts' sizes, uncut: a layout is shaped again whenever its
  // width changes, and size requests would otherwise reshape every row's
  // texts twice.
  void measureTexts();
  int textsHeight() const;
  // Cuts the description and subtitle to the room left at `width`; a text
  // that fits keeps no width, so it is not shaped again.
  void fitTexts(int width);

  std::function<void()> onTap_;
  std::string accessibleName_;
  bool accessibleMade_ = false;
  bool isIncome_ = false;
  IconBadgePainter icon_;
  Color iconColour_;
  bool hovered_ = false;
  double hoverShown_ = 0;
  double hoverFrom_ = 0;
  FrameAnimator hoverFade_;
  Glib::RefPtr<Pango::Layout> description_;
  Glib::RefPtr<Pango::Layout> subtitle_;
  Glib::RefPtr<Pango::Layout> amount_;
  struct TextSizes {
    int descriptionWidth = 0;  // uncut
    int subtitleWidth = 0;     // uncut
    int descriptionHeight = 0;
    int subtitleHeight = 0;
    int amountWidth = 0;
    int amountHeight = 0;
  } sizes_;
  int allocatedWidth_ = 0;  // none before the first allocation
};

}  // namespace vandrelle
