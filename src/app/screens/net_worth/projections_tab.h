#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <array>
#include <memory>

#include "app/screen_context.h"
#include "app/screens/net_worth/assumption_slider_row.h"
#include "app/screens/net_worth/projection_history.h"
#include "app/screens/net_worth/projection_assumptions.h"
#include "app/screens/net_worth/projection_chart.h"
#include "app/screens/net_worth/projection_summary_card.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/one_shown_box.h"
#include "app/widgets/segmented_choice.h"
#include "platform/async/liveness.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The Projections tab of the net-worth screen, top to bottom:
// - the heading "Projections";
// - the history of monthlyCashFlowProvider (ProjectionHistory);
// - the card "Assumptions" with a slider row per assumption (the value text
//   opens a dialog to type it), "Withdrawal Phase", and the withdrawal type
//   "% Rate" / "Fixed", which shows the rate row or the fixed-amount row;
// - the projected chart, or a card asking to adjust the sliders when the
//   projection has no points;
// - the summary card.
//
// The projection (ProjectionService::projectNetWorth) is computed again on
// every change, starting from the net worth converted into the base
// currency (DatabaseService::getTotalNetWorth), fetched again each time
// netWorthProvider changes: 0 until the first total arrives, and a failed
// fetch keeps the total before it. The assumptions start at their defaults
// with each new tab and are never stored; the tab writes nothing.
//
// It watches monthlyCashFlowProvider, netWorthProvider and
// baseCurrencyProvider while it lives, so its host builds it only while the
// tab is shown.
//
// Named "projections_tab"; children "projections_heading",
// "projection_history", "assumptions_card",
// the rows "<key>_row", "withdrawal_type" (segments "withdrawal_type_0" and
// "_1"), "projection_chart", "projection_empty", "projection_summary".
// Threads: main loop only.
class ProjectionsTab : public Gtk::Box {
 public:
  explicit ProjectionsTab(const ScreenContext& context);
  ~ProjectionsTab() override;

  const projections::ProjectionAssumptions& assumptions() const { return assumptions_; }
  double startValue() const { return startValue_; }
  ProjectionChart& projectionChart() { return projectionChart_; }
  AssumptionSliderRow& row(projections::AssumptionField field);
  ProjectionHistory& history() { return history_; }

 private:
  // Signal handlers
  void onSlid(projections::AssumptionField field, double position);
  void onValuePressed(projections::AssumptionField field);
  void onWithdrawalType(std::size_t position);

  void fillAssumptionsCard();
  Gtk::Box& withdrawalTypeRow();

  // Rebuild from state
  void showHistory();
  void showProjection();
  void fetchStartValue();
  std::string symbol() const;
  Gtk::Label& heading(const char* text, const char* name, int pixels);

  const ScreenContext& context_;
  projections::ProjectionAssumptions assumptions_;
  double startValue_ = 0;
  unsigned startRequest_ = 0;
  std::array<AssumptionSliderRow*, 8> rows_{};  // managed by assumptionsCard_, in the rows' order

  // Widgets
  ProjectionHistory history_;
  GlassCard assumptionsCard_;
  SegmentedChoice withdrawalType_;
  OneShownBox projection_;  // not a stack: its cards' shadows reach past it
  ProjectionChart projectionChart_;
  GlassCard projectionEmpty_;
  ProjectionSummaryCard summary_;

  ScopedConnection seriesWatch_;
  ScopedConnection netWorthWatch_;
  ScopedConnection currencyWatch_;

  Liveness liveness_;
};

}  // namespace vandrelle
