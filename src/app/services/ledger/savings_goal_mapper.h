#pragma once

#include "app/database/savings_goals_table.h"
#include "app/models/savings_goal.h"

namespace vandrelle {

// Conversions between `savings_goals` rows and SavingsGoal records, column
// for column. The target date is local ISO-8601 text or NULL; a stored text
// that does not parse throws std::runtime_error, failing the whole read.
//
// Threads: any.

SavingsGoal mapSavingsGoal(DriftSavingsGoal row);
// Refuses a target date that no read could parse back (storable_values.h).
SavingsGoalsCompanion createSavingsGoalCompanion(const SavingsGoal& goal);

}  // namespace vandrelle
