#pragma once

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/box.h>

#include <string>

#include "app/widgets/one_shown_box.h"

#include "app/screens/home/base_rates_watch.h"
#include "app/screens/home/home_section.h"
#include "app/widgets/charts/piggy_bank_chart.h"

namespace vandrelle {

// The dashboard's head: "Vandrelle" in the primary-to-tertiary gradient over
// today's date ("Dec 14, 2026"), fading in over 400 ms; the composition panel;
// and the two shortcut cards "Budgeting" (page 1) and "Net Worth" (page 2).
//
// The panel: a spinner in a box 260 high while the accounts load, or, once
// they are there, while the holdings load; "Error: " and the error when
// either failed; else PiggyBankChart with both lists, the base currency and
// its rate map (empty while the rates load or failed).
//
// Named "header_section"; "home_title", "home_date", "composition_spinner",
// "composition_error", "piggy_bank_chart", "shortcut_budgeting",
// "shortcut_net_worth".
// Threads: main loop only.
class HeaderSection : public HomeSection {
 public:
  static constexpr int kSpinnerHeight = 260;

  explicit HeaderSection(const ScreenContext& context);

  PiggyBankChart& chart() { return chart_; }
  // "spinner", "error" or "chart".
  std::string panelShown() const { return panel_.shownPart(); }

 private:
  // Rebuild from state
  void rebuild() override;
  void showError(std::exception_ptr error);

  BaseRatesWatch rates_;

  // Widgets
  OneShownBox panel_;
  Gtk::Box spinnerBox_;
  Gtk::Spinner spinner_;
  Gtk::Label error_;
  PiggyBankChart chart_;
};

}  // namespace vandrelle
