#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <vector>

#include "app/models/recurring_transaction.h"
#include "app/screens/recurring/recurring_series_texts.h"
#include "app/widgets/async_section.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/max_width_frame.h"
#include "platform/async/liveness.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;

// The recurring-transactions page (shell page 9): the header "Recurring
// Transactions" with its back arrow to the More page (fading in over
// kHeaderFadeMs), the line "Automatically generate transactions on
// schedule", then the series from recurringTransactionsProvider by first
// date: a spinner while loading, "Error: " and the message, a card saying
// "No recurring transactions" when there is none, else one card per series,
// each entering kCardStaggerMs after the one before. The floating "+" opens
// the sheet for a new series. The page holds no state of its own.
//
// A card's menu: "Edit" opens the sheet on the series; "Pause" / "Resume"
// writes the series with the flag inverted and, when resumed, runs the
// recurring engine; "Delete" asks "Delete Recurring Transaction" first and
// keeps the transactions already generated. Each ends with invalidateAll; a
// failed step ends the action there, logged, nothing shown.
//
// Named "recurring_screen"; children "recurring_header", "recurring_subtitle",
// "recurring_list", "recurring_empty_card", "recurring_add_button", one
// "series_card" per series.
//
// Threads: main loop only.
class RecurringScreen : public Gtk::Overlay {
 public:
  static constexpr int kMaxWidth = 800;
  static constexpr unsigned kHeaderFadeMs = 400;
  static constexpr int kCardStaggerMs = 160;
  static constexpr char kTitle[] = "Recurring Transactions";
  static constexpr char kSubtitle[] = "Automatically generate transactions on schedule";
  static constexpr char kEmptyTitle[] = "No recurring transactions";
  static constexpr char kEmptyHint[] = "Tap + to add salary, rent, subscriptions...";
  static constexpr char kDeleteTitle[] = "Delete Recurring Transaction";
  static constexpr char kDeleteMessage[] = "Are you sure you want to delete this recurring transaction?";

  explicit RecurringScreen(const ScreenContext& context);

  // The action of a card's menu on its series.
  void act(const RecurringTransaction& series, RecurringAction action);

 private:
  // Signal handlers
  void onAdd();
  void toggleActive(const RecurringTransaction& series);
  void confirmDelete(const RecurringTransaction& series);

  // Rebuild from state
  Gtk::Widget& buildList(const std::vector<RecurringTransaction>& allSeries);
  Gtk::Widget& emptyCard();

  const ScreenContext& context_;
  ScopedConnection seriesWatch_;

  // Widgets
  Gtk::ScrolledWindow scroller_;
  MaxWidthFrame frame_;
  Gtk::Box column_;
  Gtk::Revealer header_;
  Gtk::Label subtitle_;
  AsyncSection<std::vector<RecurringTransaction>> list_;
  FloatingAddButton add_;

  Liveness liveness_;
};

}  // namespace vandrelle
