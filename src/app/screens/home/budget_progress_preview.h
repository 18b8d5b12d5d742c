#pragma once

#include "app/screens/home/home_section.h"
#include "app/screens/home/preview_card.h"

namespace vandrelle {

// "Budget Progress": the first three budgets in the store's order, each the
// category name with "€120 / €400" (the base currency's symbol over the
// stored amounts, unconverted; danger when over) over a bar 5 high in the
// budget colour rule (BudgetProgress). Spending is the spending map, empty
// while it loads or failed. Tapping the card opens the budgeting page.
// Nothing shows (no size) while the budgets load, failed or are none.
// Fades in over 500 ms after 200 ms, sliding up from 5 %.
//
// Named "budget_progress_preview"; rows "budget_row" with "budget_name",
// "budget_amounts" and "progress_bar".
// Threads: main loop only.
class BudgetProgressPreview : public HomeSection {
 public:
  static constexpr std::size_t kShown = 3;
  static constexpr int kBarHeight = 5;

  explicit BudgetProgressPreview(const ScreenContext& context);

  PreviewCard& card() { return card_; }

 private:
  // Rebuild from state
  void rebuild() override;

  PreviewCard card_;
};

}  // namespace vandrelle
