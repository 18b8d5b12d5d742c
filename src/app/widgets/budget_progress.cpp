/*
 * Works out a budget bar's fill and colour; for example, spent 90 against a limit of 100 gives
 * progress 0.9, not over, so the warning colour.
 */
#include "app/widgets/budget_progress.h"

#include "app/widgets/progress_share.h"

namespace vandrelle {

BudgetProgress BudgetProgress::of(double spent, double limit) {
  return {.progress = limit > 0 ? clampedProgress(spent / limit) : 0, .over = spent > limit};
}

Color BudgetProgress::barColour(const AppThemeColors& colors) const {
  if (over) return colors.danger;
  if (progress > kWarningShare) return kWarningColour;
  return colors.success;
}

}  // namespace vandrelle
