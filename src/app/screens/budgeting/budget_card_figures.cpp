/*
 * Turns a budget and a category-to-total map into the card's progress and texts, dividing by the
 * month count for averages. It also picks the caption for the live or history view.
 */
#include "app/screens/budgeting/budget_card_figures.h"

#include <algorithm>

#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/progress_share.h"

namespace vandrelle {
namespace {

// A category missing from the map, or one whose entry is not a number, counts as 0 spent.
double totalOf(const CategoryTotals& spending, const std::string& category) {
  const auto entry = spending.find(category);
  return entry != spending.end() && entry->is_number() ? entry->get<double>() : 0;
}

}  // namespace

BudgetCardFigures BudgetCardFigures::of(const Budget& budget, const CategoryTotals& spending, int monthCount,
                                        const std::string& symbol) {
  const bool average = monthCount > 1;
  BudgetCardFigures figures;
  figures.spent = totalOf(spending, budget.category());
  // For example 300 spent over 3 months gives 100, and the amount line then starts with "Avg ".
  if (average) figures.spent /= monthCount;
  figures.limit = budget.monthlyLimit();
  figures.progress = BudgetProgress::of(figures.spent, figures.limit);
  figures.amountLine = std::string(average ? "Avg " : "") + amountText(symbol, figures.spent) + " of " +
                       amountText(symbol, figures.limit);
  figures.usedText = progressPercentText(figures.progress.progress) + " used";
  // Clamped at 0: 450 spent against a 400 limit shows the amount for 0 as left, not a negative
  // one.
  figures.leftText = amountText(symbol, std::max(figures.limit - figures.spent, 0.0)) + " left";
  return figures;
}

std::string budgetsCaption(const std::optional<std::string>& historyKey, int monthCount) {
  if (!historyKey) return "Current Month";
  // With a key, monthCount 0 or 1 gives "History: <key>", and 2 or more gives "Average (<key>)".
  return monthCount < 2 ? "History: " + *historyKey : "Average (" + *historyKey + ")";
}

}  // namespace vandrelle
