#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/database/budgets_table.h"
#include "app/models/budget.h"
#include "app/models/budget_alert.h"

namespace vandrelle {

// Conversions between `budgets` rows and Budget records.
//
// The period is stored by its name; any other stored text, "Monthly" or ""
// included, reads as monthly. Alerts are stored as their thresholds joined
// with ","; whether an alert is enabled is not stored, so every alert reads
// back enabled.
//
// Threads: any.

Budget mapBudget(DriftBudget row);
BudgetsCompanion createBudgetCompanion(const Budget& budget);

// "" gives the three default levels. Otherwise every non-empty piece between
// commas is one level: a decimal number, white space around it allowed; a
// piece that is not a finite number reads as 75.
std::vector<BudgetAlert> parseAlertThresholds(std::string_view text);
// Each threshold as its shortest decimal text, whole numbers with ".0"
// (75.0,90.0,100.0). Throws std::invalid_argument for a threshold that is not
// finite, since no read could give it back.
std::string formatAlertThresholds(const std::vector<BudgetAlert>& alerts);

}  // namespace vandrelle
