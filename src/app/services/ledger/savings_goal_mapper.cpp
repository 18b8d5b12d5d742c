/*
 * Converts between savings_goals rows and SavingsGoal records field for field. Only the optional
 * target date needs translating: stored text is parsed on read, and toIsoString formats it on
 * write.
 */
#include "app/services/ledger/savings_goal_mapper.h"

#include <optional>
#include <utility>

#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/record_mappers.h"
#include "app/services/ledger/storable_values.h"

namespace vandrelle {

// The row's texts are moved into the record. A NULL target date stays absent, and a present text
// that fails to parse throws from parseStoredDateTime.
SavingsGoal mapSavingsGoal(DriftSavingsGoal row) {
  return SavingsGoal({
      .id = std::move(row.id),
      .name = std::move(row.name),
      .targetAmount = row.targetAmount,
      .currentAmount = row.currentAmount,
      .targetDate = row.targetDate ? std::optional(parseStoredDateTime(*row.targetDate)) : std::nullopt,
      .currency = std::move(row.currency),
      .colorValue = row.colorValue,
      .iconCodePoint = row.iconCodePoint,
  });
}

SavingsGoalsCompanion createSavingsGoalCompanion(const SavingsGoal& goal) {
  // Checked before any field is copied, so the throw comes before a companion exists; an absent
  // date skips the check.
  if (goal.targetDate()) requireStorableDate(*goal.targetDate(), "SavingsGoal.targetDate");
  return SavingsGoalsCompanion{
      .id = goal.id(),
      .name = goal.name(),
      .targetAmount = goal.targetAmount(),
      .currentAmount = goal.currentAmount(),
      .targetDate = goal.targetDate() ? Value<std::string>(toIsoString(*goal.targetDate()))
                                      : Value<std::string>(std::nullopt),
      .currency = goal.currency(),
      .colorValue = goal.colorValue(),
      .iconCodePoint = goal.iconCodePoint(),
  };
}

}  // namespace vandrelle
