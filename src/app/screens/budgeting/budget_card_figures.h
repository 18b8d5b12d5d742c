#pragma once

#include <optional>
#include <string>

#include "app/models/budget.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/budget_progress.h"

namespace vandrelle {

// What one budget card of the Budgets tab shows, apart from any widget.
struct BudgetCardFigures {
  // The month's spending in the budget's category: the map's total (0 when
  // the category has none), divided by the months when they are 2 or more.
  double spent = 0;
  double limit = 0;
  BudgetProgress progress;  // the bar's share, whether over and its colour
  std::string amountLine;  // "€320 of €400", "Avg €100 of €400" for an average
  std::string usedText;    // "80% used"
  std::string leftText;    // "€80 left", never below "€0 left"

  // The figures of `budget` against `spending` (category name to total,
  // matched exactly) over `monthCount` months, amounts after `symbol`
  // without decimals or grouping.
  static BudgetCardFigures of(const Budget& budget, const CategoryTotals& spending, int monthCount,
                              const std::string& symbol);
};

// The caption above the cards: "Current Month" while live, "History: <key>"
// for one month, "Average (<key>)" for an average of two months or more.
std::string budgetsCaption(const std::optional<std::string>& historyKey, int monthCount);

}  // namespace vandrelle
