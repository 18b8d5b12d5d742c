/*
 * Declares the savings_goals table for the generic Table template: SQL column names with their row
 * and companion members, in column order, and defaults for the amounts, currency, colour and icon.
 */
#include "app/database/savings_goals_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

// An explicit instantiation that matches the header's extern template, so Table's members for this
// row type compile only here.
template class Table<DriftSavingsGoal, SavingsGoalsCompanion>;

SavingsGoalsTable::SavingsGoalsTable()
    : Table("savings_goals", "DriftSavingsGoal", "SavingsGoalsCompanion",
            {
                {"id", &DriftSavingsGoal::id, &SavingsGoalsCompanion::id},
                {"name", &DriftSavingsGoal::name, &SavingsGoalsCompanion::name},
                {"target_amount", &DriftSavingsGoal::targetAmount, &SavingsGoalsCompanion::targetAmount, 0.0},
                {"current_amount", &DriftSavingsGoal::currentAmount, &SavingsGoalsCompanion::currentAmount, 0.0},
                {"target_date", &DriftSavingsGoal::targetDate, &SavingsGoalsCompanion::targetDate},
                {"currency", &DriftSavingsGoal::currency, &SavingsGoalsCompanion::currency, "EUR"},
                {"color_value", &DriftSavingsGoal::colorValue, &SavingsGoalsCompanion::colorValue, std::int64_t{4287322667}},
                {"icon_code_point", &DriftSavingsGoal::iconCodePoint, &SavingsGoalsCompanion::iconCodePoint, std::int64_t{58713}},
            }) {}

// Built on the first call and shared for the rest of the process.
const SavingsGoalsTable& SavingsGoalsTable::instance() {
  static const SavingsGoalsTable table;
  return table;
}

}  // namespace vandrelle
