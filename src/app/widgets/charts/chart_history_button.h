#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/menu.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/ledger/report_rows.h"
#include "app/widgets/charts/history_menu_entries.h"
#include "app/widgets/material_icon.h"
#include "platform/async/liveness.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/scoped_connection.h"
#include "platform/ui/dropped_widgets.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The small history icon beside a chart's title: it switches the chart from
// live data to one past month or a period and hands the choice back as a
// history key (none for live). It offers itself only while the monthly
// net-worth series has at least one month: while that is loading with
// nothing yet, when it failed and when it is empty, the button takes no
// space. (A series that recomputes keeps the button.)
//
// A press opens the menu of historyMenuEntries, with the entry of the
// current key marked (the live entry for none, nothing for a key no entry
// carries). "Select Month..." opens MonthPickerDialog on the modal host;
// a picked month is handed on, a cancel hands nothing. Every other entry is
// handed on at once, the live entry as none even while live is shown.
//
// Named: "history_button", "history_menu", entries "history_entry_<value>".
// Threads: main loop only.
class ChartHistoryButton : public Gtk::Box {
 public:
  using OnHistorySelected = std::function<void(const std::optional<std::string>& key)>;

  ChartHistoryButton(ModalHost& modalHost, OnHistorySelected onHistorySelected);

  // Follows monthlyCashFlowProvider of `container` from now on.
  void follow(ProviderContainer& container);
  // Shows the button for this state of the series.
  void showSeries(const AsyncValue<std::vector<ReportRow>>& series);
  void setHistoryKey(std::optional<std::string> key);

  bool offered() const { return get_visible(); }
  const std::optional<std::string>& historyKey() const { return historyKey_; }
  // Builds the menu for the current series and key and pops it up.
  void openMenu();
  // The menu built last (empty before the first opening).
  Gtk::Menu& menu() { return menu_; }

 private:
  // Signal handlers
  void onEntryChosen(const std::string& value);

  // Rebuild from state
  void showMark();
  void buildMenu();
  Gtk::Widget& entryItem(const HistoryMenuEntry& entry);

  ModalHost& modalHost_;
  OnHistorySelected onHistorySelected_;
  std::optional<std::string> historyKey_;
  std::vector<ReportRow> series_;
  ScopedConnection seriesWatch_;

  // Widgets
  Gtk::Button button_;
  MaterialIcon liveIcon_;
  MaterialIcon historyIcon_;
  Gtk::Menu menu_;
  DroppedWidgets droppedItems_;

  Liveness liveness_;
};

}  // namespace vandrelle
