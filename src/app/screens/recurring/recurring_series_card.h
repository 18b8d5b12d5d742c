#pragma once

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>

#include <functional>
#include <string>

#include "app/models/recurring_transaction.h"
#include "app/screens/recurring/recurring_series_texts.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {

// One series on the recurring page, left to right: its category's icon in
// the category's colour, the description over the schedule line, the amount
// ("-€12.50", success for income, danger for an expense) and a menu button
// whose menu offers seriesMenuEntries (each entry 48 high). A paused series
// looks like an active one; only its menu says "Resume". The menu is built
// when it opens, so a long list stays cheap to show.
//
// Children named "series_description", "series_schedule", "series_amount",
// "series_menu_button", "series_menu", entries "series_menu_<label>".
// The card's accessible name is its visible words.
//
// Threads: main loop only.
class RecurringSeriesCard : public GlassCard {
 public:
  static constexpr int kMenuEntryHeight = 48;

  RecurringSeriesCard(const RecurringTransaction& series, const std::string& symbol,
                      std::function<void(RecurringAction)> onAction);

  const RecurringTransaction& series() const { return series_; }
  // Builds the menu for the series and pops it up.
  void openMenu();
  // The menu built last (empty before the first opening).
  Gtk::Menu& menu() { return menu_; }

 private:
  void buildMenu();

  RecurringTransaction series_;
  std::function<void(RecurringAction)> onAction_;

  // Widgets
  Gtk::Box row_;
  IconBadge icon_;
  Gtk::Box texts_;
  Gtk::Label description_;
  Gtk::Label schedule_;
  Gtk::Label amount_;
  Gtk::Button menuButton_;
  MaterialIcon menuIcon_;
  Gtk::Menu menu_;
};

}  // namespace vandrelle
