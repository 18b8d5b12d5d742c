/*
 * Derives a goal's remaining amount, progress share and icon from its fields, and rebuilds a goal
 * in copyWith.
 */
#include "app/models/savings_goal.h"

#include <algorithm>

#include "app/models/copy_field.h"

namespace vandrelle {

SavingsGoal SavingsGoal::copyWith(const Changes& changes) const {
  Fields copy = fields_;
  replaceIfGiven(copy.currentAmount, changes.currentAmount);
  replaceIfGiven(copy.name, changes.name);
  replaceIfGiven(copy.targetAmount, changes.targetAmount);
  replaceIfGiven(copy.targetDate, changes.targetDate);
  return SavingsGoal(std::move(copy));
}

// A target of 1000 with 1200 saved gives 0, not -200.
double SavingsGoal::remaining() const { return std::max(0.0, fields_.targetAmount - fields_.currentAmount); }

double SavingsGoal::progress() const {
  // The negated test also sends a NaN target to 0.
  if (!(fields_.targetAmount > 0)) return 0;
  // 250 of 1000 gives 0.25; 1200 of 1000 is held at 1.
  return std::clamp(fields_.currentAmount / fields_.targetAmount, 0.0, 1.0);
}

IconGlyph SavingsGoal::icon() const { return IconGlyph(static_cast<std::uint32_t>(fields_.iconCodePoint)); }

}  // namespace vandrelle
