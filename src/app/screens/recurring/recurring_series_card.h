#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/menu.h>
#include <pangomm/layout.h>

#include <functional>
#include <memory>
#include <string>

#include "app/config/color.h"
#include "app/models/recurring_transaction.h"
#include "app/screens/recurring/recurring_series_texts.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

// What a series card shows but its menu button: its category's icon in the
// category's colour, the description (semi-bold, one line, cut with an
// ellipsis) over the schedule line (wrapped on a narrow card) and the
// amount, success for income and danger for an expense. Drawn on one widget
// without a window of its own: a list of 50 cards made of child widgets, each
// with a blurred CSS shadow, took a few times as long to show.
//
// Threads: main loop only.
class RecurringSeriesFace : public Gtk::Widget {
 public:
  static constexpr int kIconGap = 12;
  static constexpr int kAmountGap = 8;
  static constexpr int kLineGap = 2;

  RecurringSeriesFace(const RecurringTransaction& series, const std::string& amountText);

  std::string description() const { return description_->get_text(); }
  std::string schedule() const { return schedule_->get_text(); }
  std::string amount() const { return amount_->get_text(); }
  Color amountColour() const;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Glib::RefPtr<Pango::Layout> textLayout(const std::string& text, int pixelSize, Pango::Weight weight);
  int textRoom(int width) const;
  int heightAt(int width) const;

  bool isIncome_;
  IconBadgePainter icon_;
  Color iconColour_;
  Glib::RefPtr<Pango::Layout> description_;
  Glib::RefPtr<Pango::Layout> schedule_;
  Glib::RefPtr<Pango::Layout> amount_;
};

// One series on the recurring page: the face on the glass-card look (the
// palette's surface at alpha 200, a border line, rounded corners, a soft
// shadow below, painted by the card itself) and a menu button whose menu
// offers seriesMenuEntries, each entry 48 high. A paused series looks like
// an active one; only its menu says "Resume". The menu is made when it first
// opens, so a long list makes no menus.
//
// Named "series_card"; children "series_face", "series_menu_button", the menu
// "series_menu" with entries "series_menu_<label>". The card's accessible
// name is its visible words; the menu button's is "Options".
//
// Threads: main loop only.
class RecurringSeriesCard : public Gtk::Box {
 public:
  static constexpr int kMenuEntryHeight = 48;
  static constexpr double kCornerRadius = 16;
  static constexpr int kPadding = 14;
  static constexpr int kShadowDepth = 4;

  RecurringSeriesCard(const RecurringTransaction& series, const std::string& symbol,
                      std::function<void(RecurringAction)> onAction);

  const RecurringTransaction& series() const { return series_; }
  const RecurringSeriesFace& face() const { return face_; }
  // Builds the menu for the series and pops it up.
  void openMenu();
  Gtk::Menu& menu();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void buildMenu();

  RecurringTransaction series_;
  std::function<void(RecurringAction)> onAction_;

  // Widgets
  RecurringSeriesFace face_;
  Gtk::Button menuButton_;
  MaterialIcon menuIcon_;
  std::unique_ptr<Gtk::Menu> menu_;
  DroppedWidgets droppedItems_;
};

}  // namespace vandrelle
