#pragma once

#include "app/screens/home/home_section.h"
#include "app/screens/home/preview_card.h"

namespace vandrelle {

// "Savings Goals": wider than 400, the first four goals as tiles two per row
// (a ring 44 across, the name, "€1,250 / €5,000"); else the first two as rows
// (a ring 40 across, the name, "€1,250 of €5,000"). Amounts are the goal's
// own under the base currency's symbol, grouped, no decimals; the ring is
// the goal's progress in its colour with "25%" at its centre. Tapping the
// card opens the budgeting page on its Goals tab. Nothing shows while the
// goals load, failed or are none. Fades in over 500 ms after 250 ms, sliding
// up from 5 %.
//
// Named "savings_goals_preview"; "goal_tiles" with "goal_tile"s, "goal_rows"
// with "goal_row"s, each with "goal_name", "goal_amounts", "progress_ring".
// Threads: main loop only.
class SavingsGoalsPreview : public HomeSection {
 public:
  static constexpr int kWideAbove = 400;
  static constexpr std::size_t kTiles = 4;
  static constexpr std::size_t kRows = 2;
  static constexpr int kGoalsTab = 3;

  explicit SavingsGoalsPreview(const ScreenContext& context);

  PreviewCard& card() { return card_; }

 private:
  // Rebuild from state
  void rebuild() override;

  PreviewCard card_;
};

}  // namespace vandrelle
