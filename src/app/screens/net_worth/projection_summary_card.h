#pragma once

#include <gtkmm/label.h>

#include <string>

#include "app/screens/net_worth/projection_assumptions.h"
#include "app/widgets/glass_card.h"

namespace vandrelle {

// The projection's summary on a glass card (corner radius 16) in two equal
// halves 12 apart: "Projected Portfolio at Retirement" over the final value
// in today's money (success colour), and "Annual withdrawal amount" over
// the withdrawal a year and "/yr" (primary colour); amounts with the symbol
// and no decimals.
//
// Named "projection_summary"; children "retirement_value", "annual_withdrawal".
// Threads: main loop only.
class ProjectionSummaryCard : public GlassCard {
 public:
  ProjectionSummaryCard();

  void setSummary(const projections::ProjectionSummary& summary, const std::string& symbol);

 private:
  Gtk::Box& half(const char* caption, Gtk::Label& value, const char* valueName, const char* colour);

  // Widgets
  Gtk::Box halves_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label retirementValue_;
  Gtk::Label annualWithdrawal_;
};

}  // namespace vandrelle
